#include "platform/headless/window_system.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_set>

namespace zarni::platform::headless {

struct Window {
    WindowSetup setup;
    std::vector<Window*> children;
    Procedure procedure = nullptr;  // null: the class's own handling
    void* owner = nullptr;
    PreTranslate preTranslate = nullptr;
    void* preTranslateOwner = nullptr;
    TextObserver textObserver = nullptr;
    void* textObserverContext = nullptr;
    std::int32_t textLimit = kDefaultTextLimit;
    bool checked = false;
    bool selectAll = false;  // an edit's whole text is selected: the next character replaces it
    std::vector<std::pair<std::string, std::intptr_t>> items;
    std::int32_t selection = -1;
    std::vector<std::uint32_t> pixels;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;

    // Most characters a user can type into an edit by default.
    static constexpr std::int32_t kDefaultTextLimit = 30000;
};

namespace {

// Notification codes an edit and a button send on their own.
constexpr std::int32_t kNotifyEditKillFocus = kNotifyKillFocus;
// What an edit answers to the dialog-code question: characters and arrows, not Enter.
constexpr std::intptr_t kEditDialogCode = 0x0080 | 0x0008 | 0x0001;
constexpr char kBackspace = 8;
constexpr unsigned char kFirstPrintable = 32;

struct State {
    std::unordered_set<Window*> live;
    std::deque<WindowMessage> queue;
    Window* focus = nullptr;
    std::deque<std::optional<std::string>> saveAnswers;
    SaveFileRecord saveRecord;
};

State& TheState() {
    static State state;
    return state;
}

bool IsLive(const Window* window) {
    return window != nullptr && TheState().live.count(const_cast<Window*>(window)) != 0;
}

Window* TopLevel(Window* window) {
    while (window != nullptr && window->setup.parent != nullptr) {
        window = window->setup.parent;
    }
    return window;
}

bool IsWithin(Window* window, Window* ancestor) {
    for (; window != nullptr; window = window->setup.parent) {
        if (window == ancestor) {
            return true;
        }
    }
    return false;
}

void NotifyParent(Window* window, std::int32_t notification) {
    Window* parent = window->setup.parent;
    if (parent != nullptr) {
        Send(parent, kMessageCommand, MakeCommand(window->setup.id, notification),
             reinterpret_cast<std::intptr_t>(window));
    }
}

std::intptr_t EditDefault(Window* window, MessageId id, std::uintptr_t wParam) {
    switch (id) {
        case kMessageChar: {
            const auto c = static_cast<unsigned char>(wParam);
            if (window->setup.readOnly) {
                return 0;
            }
            std::string& text = window->setup.text;
            if (c == kBackspace) {
                if (window->selectAll) {
                    text.clear();
                } else if (!text.empty()) {
                    text.pop_back();
                }
            } else if (c >= kFirstPrintable) {
                if (window->selectAll) {
                    text.clear();
                }
                if (static_cast<std::int32_t>(text.size()) < window->textLimit) {
                    text.push_back(static_cast<char>(c));
                }
            }
            window->selectAll = false;
            return 0;
        }
        case kMessageSelectAll:
            window->selectAll = true;
            return 0;
        case kMessageKillFocus:
            window->selectAll = false;
            NotifyParent(window, kNotifyEditKillFocus);
            return 0;
        case kMessageGetDialogCode:
            return kEditDialogCode;
        default:
            return 0;
    }
}

std::intptr_t ButtonDefault(Window* window, MessageId id) {
    if (id != kMessageClick || !window->setup.enabled) {
        return 0;
    }
    SetFocus(window);
    if (window->setup.windowClass == WindowClass::CheckBox) {
        window->checked = !window->checked;
    }
    NotifyParent(window, kNotifyClicked);
    return 0;
}

std::intptr_t DialogDefault(Window* window, MessageId id) {
    if (id == kMessageClose) {
        Send(window, kMessageCommand, MakeCommand(kCommandCancel, kNotifyClicked), 0);
    }
    return 0;
}

void Forget(Window* window) {
    State& state = TheState();
    for (Window* child : window->children) {
        Forget(child);
    }
    if (state.focus == window) {
        state.focus = nullptr;
    }
    state.live.erase(window);
}

}  // namespace

Window* CreateWindow(const WindowSetup& setup) {
    if (setup.parent != nullptr && !IsLive(setup.parent)) {
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->setup = setup;
    // Owned until both records hold it, so that running out of memory between them loses nothing.
    auto& live = TheState().live;
    live.insert(window.get());
    if (setup.parent != nullptr) {
        try {
            setup.parent->children.push_back(window.get());
        } catch (...) {
            live.erase(window.get());
            throw;
        }
    }
    return window.release();
}

void DestroyWindow(Window* window) {
    if (!IsLive(window)) {
        return;
    }
    if (Window* parent = window->setup.parent; parent != nullptr) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    Forget(window);
    std::vector<Window*> pending{window};
    while (!pending.empty()) {
        Window* w = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), w->children.begin(), w->children.end());
        delete w;
    }
}

Window* FromHandle(const void* handle) {
    auto* window = static_cast<Window*>(const_cast<void*>(handle));
    return IsLive(window) ? window : nullptr;
}

Window* Parent(Window* window) {
    return IsLive(window) ? window->setup.parent : nullptr;
}

Window* Child(Window* parent, std::int32_t id) {
    if (!IsLive(parent)) {
        return nullptr;
    }
    for (Window* child : parent->children) {
        if (child->setup.id == id) {
            return child;
        }
    }
    return nullptr;
}

std::int32_t Id(Window* window) {
    return IsLive(window) ? window->setup.id : 0;
}

WindowClass ClassOf(Window* window) {
    return IsLive(window) ? window->setup.windowClass : WindowClass::Child;
}

std::string Text(Window* window) {
    return IsLive(window) ? window->setup.text : std::string();
}

void SetText(Window* window, std::string_view text) {
    if (!IsLive(window)) {
        return;
    }
    window->setup.text.assign(text);
    window->selectAll = false;
    if (Window* top = TopLevel(window); top->textObserver != nullptr) {
        top->textObserver(top->textObserverContext, window, window->setup.text);
    }
}

void ObserveTexts(Window* topLevel, TextObserver observer, void* context) {
    if (IsLive(topLevel)) {
        topLevel->textObserver = observer;
        topLevel->textObserverContext = context;
    }
}

bool Enabled(Window* window) {
    return IsLive(window) && window->setup.enabled;
}

void SetEnabled(Window* window, bool enabled) {
    if (!IsLive(window)) {
        return;
    }
    window->setup.enabled = enabled;
    if (!enabled && TheState().focus == window) {
        SetFocus(nullptr);
    }
}

bool Visible(Window* window) {
    return IsLive(window) && window->setup.visible;
}

void SetVisible(Window* window, bool visible) {
    if (IsLive(window)) {
        window->setup.visible = visible;
    }
}

Rect WindowRect(Window* window) {
    if (!IsLive(window)) {
        return {};
    }
    Rect r = window->setup.rect;
    for (Window* p = window->setup.parent; p != nullptr; p = p->setup.parent) {
        const Rect origin = p->setup.rect;
        const std::int32_t dx = origin.left + p->setup.frame.left;
        const std::int32_t dy = origin.top + p->setup.frame.top;
        r = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    return r;
}

void MoveWindow(Window* window, const Rect& screenRect) {
    if (IsLive(window) && window->setup.parent == nullptr) {
        window->setup.rect = screenRect;
    }
}

void SetTextLimit(Window* window, std::int32_t chars) {
    if (IsLive(window)) {
        window->textLimit = std::max(chars, 0);
    }
}

bool Checked(Window* window) {
    return IsLive(window) && window->checked;
}

void SetChecked(Window* window, bool checked) {
    if (IsLive(window)) {
        window->checked = checked;
    }
}

std::int32_t AddItem(Window* list, std::string_view text) {
    if (!IsLive(list)) {
        return -1;
    }
    list->items.emplace_back(std::string(text), 0);
    return static_cast<std::int32_t>(list->items.size()) - 1;
}

void SetItemData(Window* list, std::int32_t index, std::intptr_t data) {
    if (IsLive(list) && index >= 0 && index < static_cast<std::int32_t>(list->items.size())) {
        list->items[static_cast<std::size_t>(index)].second = data;
    }
}

std::intptr_t ItemData(Window* list, std::int32_t index) {
    if (IsLive(list) && index >= 0 && index < static_cast<std::int32_t>(list->items.size())) {
        return list->items[static_cast<std::size_t>(index)].second;
    }
    return -1;
}

void SelectItem(Window* list, std::int32_t index) {
    if (!IsLive(list)) {
        return;
    }
    const bool inRange = index >= 0 && index < static_cast<std::int32_t>(list->items.size());
    list->selection = inRange ? index : -1;
    list->setup.text = inRange ? list->items[static_cast<std::size_t>(index)].first : "";
}

std::int32_t Selection(Window* list) {
    return IsLive(list) ? list->selection : -1;
}

std::vector<std::string> Items(Window* list) {
    std::vector<std::string> texts;
    if (IsLive(list)) {
        for (const auto& item : list->items) {
            texts.push_back(item.first);
        }
    }
    return texts;
}

void SetProcedure(Window* window, Procedure procedure, void* owner) {
    if (IsLive(window)) {
        window->procedure = procedure;
        window->owner = owner;
    }
}

std::intptr_t CallDefault(Window* window, MessageId id, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    (void)lParam;
    if (!IsLive(window)) {
        return 0;
    }
    switch (window->setup.windowClass) {
        case WindowClass::Edit:
            return EditDefault(window, id, wParam);
        case WindowClass::PushButton:
        case WindowClass::CheckBox:
            return ButtonDefault(window, id);
        case WindowClass::Dialog:
            return DialogDefault(window, id);
        default:
            return 0;
    }
}

std::intptr_t Send(Window* window, MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!IsLive(window)) {
        return 0;
    }
    if (window->procedure != nullptr) {
        return window->procedure(window, window->owner, id, wParam, lParam);
    }
    return CallDefault(window, id, wParam, lParam);
}

void Post(Window* window, MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (IsLive(window)) {
        TheState().queue.push_back(WindowMessage{NativeWindow{window}, id, wParam, lParam});
    }
}

void Pump() {
    State& state = TheState();
    while (!state.queue.empty()) {
        const WindowMessage message = state.queue.front();
        state.queue.pop_front();
        Window* target = FromHandle(message.target.handle);
        if (target == nullptr) {
            continue;
        }
        Window* top = TopLevel(target);
        if (top->preTranslate != nullptr && top->preTranslate(top->preTranslateOwner, message)) {
            continue;
        }
        Send(FromHandle(message.target.handle), message.id, message.wParam, message.lParam);
    }
}

void SetPreTranslate(Window* topLevel, PreTranslate hook, void* owner) {
    if (IsLive(topLevel)) {
        topLevel->preTranslate = hook;
        topLevel->preTranslateOwner = owner;
    }
}

bool IsDialogMessage(Window* dialog, const WindowMessage& message) {
    Window* target = FromHandle(message.target.handle);
    if (!IsLive(dialog) || target == nullptr || !IsWithin(target, dialog)) {
        return false;
    }
    const bool key = message.id == kMessageKeyDown || message.id == kMessageChar;
    if (!key || (message.wParam != kKeyReturn && message.wParam != kKeyEscape)) {
        return false;
    }
    const std::intptr_t code = Send(target, kMessageGetDialogCode, message.wParam,
                                    reinterpret_cast<std::intptr_t>(&message));
    if ((code & kDialogCodeWantAllKeys) != 0) {
        return false;
    }
    if (message.id == kMessageKeyDown) {
        const std::int32_t command = message.wParam == kKeyReturn ? kCommandOk : kCommandCancel;
        Send(dialog, kMessageCommand, MakeCommand(command, kNotifyClicked), 0);
    }
    return true;
}

Window* Focus() {
    return TheState().focus;
}

void SetFocus(Window* window) {
    State& state = TheState();
    if (window != nullptr && !IsLive(window)) {
        return;
    }
    Window* old = state.focus;
    if (old == window) {
        return;
    }
    state.focus = window;
    if (IsLive(old)) {
        Send(old, kMessageKillFocus, reinterpret_cast<std::uintptr_t>(window), 0);
    }
    if (IsLive(window) && state.focus == window) {
        Send(window, kMessageSetFocus, reinterpret_cast<std::uintptr_t>(old), 0);
    }
}

void ScriptSaveFileAnswer(std::optional<std::string> path) {
    TheState().saveAnswers.push_back(std::move(path));
}

std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request) {
    State& state = TheState();
    ++state.saveRecord.count;
    state.saveRecord.last = request;
    if (state.saveAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(state.saveAnswers.front());
    state.saveAnswers.pop_front();
    return answer;
}

SaveFileRecord SaveFileDialogs() {
    return TheState().saveRecord;
}

std::uint32_t* Pixels(Window* window, std::int32_t width, std::int32_t height) {
    if (!IsLive(window) || width <= 0 || height <= 0) {
        return nullptr;
    }
    if (window->pixelWidth != width || window->pixelHeight != height) {
        window->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                              0);
        window->pixelWidth = width;
        window->pixelHeight = height;
    }
    return window->pixels.data();
}

bool ReadPixels(Window* window, std::int32_t& width, std::int32_t& height,
                std::vector<std::uint32_t>& argb) {
    if (!IsLive(window) || window->pixels.empty()) {
        return false;
    }
    width = window->pixelWidth;
    height = window->pixelHeight;
    argb = window->pixels;
    return true;
}

}  // namespace zarni::platform::headless
