// The Windows window layer on real user32 controls from the module's resource 6000, worked with
// the window system's own messages through the host-side driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/current_directory.h"
#include "platform/dialog.h"
#include "platform/edit_control.h"
#include "platform/module_state.h"
#include "platform/save_file_dialog.h"
#include "platform/ui_driver.h"
#include "platform/window_message.h"

namespace zarni::platform {
namespace {

namespace drv = driver;

constexpr MessageId kFieldChanged = kMessageApp + 1;
constexpr std::int32_t kList = 6000;
constexpr std::int32_t kEdit = 6007;
constexpr std::int32_t kOtherEdit = 6009;
constexpr std::int32_t kPlainEdit = 6010;  // not bound: the dialog's own handling of Enter
constexpr std::int32_t kCheck = 6037;
constexpr std::int32_t kButton = 6013;
constexpr std::int32_t kHiddenList = 6001;
constexpr std::int32_t kStatus = 6030;

// What a numeric field sees: commits on Enter and on focus loss, steps on the wheel.
class RecordingEdit final : public EditControl {
  public:
    std::vector<std::string> events;

  protected:
    std::intptr_t WindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (id == kMessageGetDialogCode) {
            const std::intptr_t code = DefaultWindowProc(id, wParam, lParam);
            return wParam == kKeyReturn ? (code | kDialogCodeWantAllKeys) : code;
        }
        if (id == kMessageKeyDown && wParam == kKeyReturn) {
            events.push_back("enter:" + Text(31));
            PostToParent(kFieldChanged, static_cast<std::uintptr_t>(ControlId()), 0);
            return 0;
        }
        if (id == kMessageChar && wParam == kKeyReturn) {
            events.push_back("char-return");
            return 0;
        }
        return EditControl::WindowProc(id, wParam, lParam);
    }
    void OnKillFocus(NativeWindow newFocus) override {
        events.push_back("killfocus:" + Text(31));
        EditControl::OnKillFocus(newFocus);
    }
    void OnMouseWheel(std::int16_t distance, std::uintptr_t, std::intptr_t) override {
        events.push_back("wheel:" + std::to_string(distance));
        PostToParent(kFieldChanged, static_cast<std::uintptr_t>(ControlId()), 0);
    }
};

class TestDialog final : public Dialog {
  public:
    TestDialog() : Dialog(6000) {}
    ~TestDialog() override { DestroyWindow(); }

    RecordingEdit edit;
    RecordingEdit other;
    std::vector<std::string> seen;
    bool throwOnCommand = false;

    using Dialog::EndDialog;

  protected:
    bool OnInitDialog() override {
        BindEdit(kEdit, edit);
        BindEdit(kOtherEdit, other);
        const std::int32_t play = AddListItem(kList, "PlayBuffer");
        SetListItemData(kList, play, 2);
        const std::int32_t var = AddListItem(kList, "VarLen");
        SetListItemData(kList, var, 0x2000);
        SelectListItem(kList, 0);
        SetItemText(kEdit, "100");
        SetItemText(kOtherEdit, "7");
        SetItemTextLimit(kEdit, 5);
        seen.push_back("init");
        return true;
    }
    std::intptr_t WindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (id == kFieldChanged) {
            seen.push_back("changed:" + std::to_string(wParam));
            return 0;
        }
        return Dialog::WindowProc(id, wParam, lParam);
    }
    void OnCommand(std::int32_t id, std::int32_t notification) override {
        if (throwOnCommand) {
            throw std::runtime_error("handler failure");
        }
        // Edits also report focus and every change; only clicks and list picks are kept.
        if (notification == kNotifyClicked || notification == kNotifySelectionChanged) {
            seen.push_back("command:" + std::to_string(id) + "/" + std::to_string(notification));
        }
    }
    void OnOK() override { seen.push_back("ok"); }
    void OnCancel() override { seen.push_back("cancel"); }
    bool PreTranslateMessage(const WindowMessage& message) override {
        if (message.id == kMessageKeyDown && message.wParam == kKeyEscape) {
            seen.push_back("pretranslate-escape");
        }
        return Dialog::PreTranslateMessage(message);
    }
};

class WindowLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        const ModuleStateScope scope;
        ASSERT_TRUE(dialog.Create());
        window = dialog.Handle();
        drv::Show(window);
        dialog.seen.clear();
    }
    TestDialog dialog;
    NativeWindow window;
};

TEST_F(WindowLayer, ResourceGivesAHiddenParentlessDialogWithItsControls) {
    TestDialog fresh;
    ASSERT_TRUE(fresh.Create());
    EXPECT_FALSE(drv::WindowVisible(fresh.Handle()));
    EXPECT_EQ(fresh.Parent().handle, nullptr);
    EXPECT_EQ(fresh.seen, std::vector<std::string>{"init"});
    EXPECT_EQ(drv::Text(fresh.Handle(), kButton), "Update");
    EXPECT_EQ(drv::Text(fresh.Handle(), kStatus), "OK !!");
    EXPECT_FALSE(drv::Enabled(fresh.Handle(), kStatus));
    EXPECT_FALSE(drv::Visible(fresh.Handle(), kHiddenList));
    EXPECT_TRUE(drv::Visible(fresh.Handle(), kButton));
    EXPECT_EQ(drv::ListItems(fresh.Handle(), kList),
              (std::vector<std::string>{"PlayBuffer", "VarLen"}));
    EXPECT_EQ(fresh.ListItemData(kList, 1), 0x2000);
    EXPECT_EQ(fresh.SelectedListItem(kList), 0);
    EXPECT_TRUE(fresh.edit.Attached());
    EXPECT_EQ(fresh.edit.ControlId(), kEdit);
}

TEST_F(WindowLayer, EnterReachesTheBoundEditInsteadOfBecomingOk) {
    drv::TypeText(window, kEdit, "12000");
    EXPECT_EQ(drv::Text(window, kEdit), "12000");
    drv::PressKey(window, kKeyReturn);
    EXPECT_EQ(dialog.edit.events, (std::vector<std::string>{"enter:12000", "char-return"}));
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"changed:6007"});

    // An edit that does not ask for Enter lets the dialog turn it into OK.
    dialog.seen.clear();
    drv::Focus(window, kPlainEdit);
    drv::PressKey(window, kKeyReturn);
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"ok"});
}

TEST_F(WindowLayer, TextLimitFocusLossAndWheelReachTheField) {
    drv::TypeText(window, kEdit, "1234567");
    EXPECT_EQ(drv::Text(window, kEdit), "12345");
    drv::Focus(window, kOtherEdit);
    EXPECT_EQ(drv::FocusedControl(window), kOtherEdit);
    ASSERT_FALSE(dialog.edit.events.empty());
    EXPECT_EQ(dialog.edit.events.back(), "killfocus:12345");
    drv::TurnWheel(window, kOtherEdit, -kWheelDelta);
    EXPECT_EQ(dialog.other.events.back(), "wheel:-120");
    EXPECT_EQ(dialog.seen.back(), "changed:6009");
}

TEST_F(WindowLayer, ButtonsChecksListsAndCloseReachTheirHandlers) {
    drv::Click(window, kButton);
    drv::Click(window, kCheck);
    EXPECT_TRUE(drv::Checked(window, kCheck));
    EXPECT_TRUE(dialog.ItemChecked(kCheck));
    dialog.SetItemChecked(kCheck, false);
    EXPECT_FALSE(drv::Checked(window, kCheck));
    drv::Click(window, kStatus);  // disabled: nothing
    dialog.EnableItem(kList, true);
    drv::SelectListItem(window, kList, 1);
    EXPECT_EQ(drv::ListSelection(window, kList), 1);
    drv::CloseWindow(window);
    drv::PressKey(window, kKeyEscape);
    EXPECT_EQ(dialog.seen,
              (std::vector<std::string>{"command:6013/0", "command:6037/0", "command:6000/1",
                                        "cancel", "pretranslate-escape", "cancel"}));
}

TEST_F(WindowLayer, WidenPostEndAndAThrowingHandler) {
    const Rect before = drv::WindowRect(window);
    dialog.WidenWindow(-348);
    const Rect narrow = drv::WindowRect(window);
    EXPECT_EQ(narrow.Width(), before.Width() - 348);
    EXPECT_EQ(narrow.left, before.left);
    EXPECT_EQ(narrow.Height(), before.Height());
    dialog.WidenWindow(348);
    EXPECT_EQ(drv::WindowRect(window).Width(), before.Width());

    dialog.PostMessage(kFieldChanged, 6011, 0);
    EXPECT_TRUE(dialog.seen.empty()) << "a posted message waits for the loop";
    drv::Pump();
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"changed:6011"});

    dialog.throwOnCommand = true;
    drv::Click(window, kButton);  // the exception stops at the window procedure
    dialog.throwOnCommand = false;
    drv::Click(window, kButton);
    EXPECT_EQ(dialog.seen.back(), "command:6013/0");

    dialog.EndDialog(1);
    EXPECT_FALSE(drv::WindowVisible(window));
    EXPECT_NE(dialog.Handle().handle, nullptr);
}

TEST_F(WindowLayer, SaveFileDialogIsAnsweredConfirmedAndCancelled) {
    const std::optional<std::string> here = CurrentDirectory(260);
    ASSERT_TRUE(here.has_value());
    EXPECT_FALSE(CurrentDirectory(2).has_value());
    EXPECT_EQ(PathSeparator(), '\\');
    const std::string target = *here + "\\window_layer_test_out.txt";
    std::remove(target.c_str());

    SaveFileRequest request{window, "IROut.txt", *here, "Coefficients file"};
    drv::AnswerNextSaveFileDialog(target);
    const std::optional<std::string> chosen = RunSaveFileDialog(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, target);
    drv::SaveFileDialogSeen seen = drv::LastSaveFileDialog();
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Coefficients file");
    EXPECT_EQ(seen.fileName, "IROut.txt");
    EXPECT_EQ(seen.initialDirectory, *here);

    drv::AnswerNextSaveFileDialog(std::nullopt);
    EXPECT_FALSE(RunSaveFileDialog(request).has_value());
    EXPECT_EQ(drv::LastSaveFileDialog().count, 2);
}

}  // namespace
}  // namespace zarni::platform
