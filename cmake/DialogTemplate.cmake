# Turns a dialog template source (resources/*.tmpl) into the forms the backends build from.
#   zarni_dialog_template_table(SOURCE <tmpl> OUTPUT <cpp>)   C++ table for FindDialogTemplate
#   zarni_dialog_template_rc(SOURCE <tmpl> OUTPUT <rc>)       resource script (below)
# Runs at configure time; editing the source configures again.

function(_zarni_template_lines source out_var)
    file(STRINGS ${source} raw_lines)
    set(lines "")
    foreach(line IN LISTS raw_lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        list(APPEND lines "${line}")
    endforeach()
    set(${out_var} "${lines}" PARENT_SCOPE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# Splits one "a|b|c" line into a list; empty fields stay.
function(_zarni_template_fields line out_var)
    string(REPLACE "|" ";" fields "${line}")
    set(${out_var} "${fields}" PARENT_SCOPE)
endfunction()

# The fields of one template line, as variables of the caller: a "dialog" line gives dialog_id,
# caption, dx, dy, dw, dh and dstyle_words; a "font" line font_points, font_face, font_weight,
# font_italic and font_charset; a control line id, text, x, y, w, h and style_words.
macro(_zarni_template_line_fields fields kind)
    if("${kind}" STREQUAL "dialog")
        list(GET ${fields} 1 dialog_id)
        list(GET ${fields} 2 caption)
        list(GET ${fields} 3 dx)
        list(GET ${fields} 4 dy)
        list(GET ${fields} 5 dw)
        list(GET ${fields} 6 dh)
        list(GET ${fields} 7 dstyle_words)
    elseif("${kind}" STREQUAL "font")
        list(GET ${fields} 1 font_points)
        list(GET ${fields} 2 font_face)
        list(GET ${fields} 3 font_weight)
        list(GET ${fields} 4 font_italic)
        list(GET ${fields} 5 font_charset)
    else()
        list(GET ${fields} 1 id)
        list(GET ${fields} 2 text)
        list(GET ${fields} 3 x)
        list(GET ${fields} 4 y)
        list(GET ${fields} 5 w)
        list(GET ${fields} 6 h)
        list(GET ${fields} 7 style_words)
    endif()
endmacro()

function(_zarni_template_style_bits words out_var)
    set(map
        vscroll kStyleVerticalScroll disabled kStyleDisabled hidden kStyleHidden
        autohscroll kStyleAutoHorizontalScroll border kStyleBorder tabstop kStyleTabStop
        readonly kStyleReadOnly staticedge kStyleStaticEdge sunken kStyleSunken
        vcenter kStyleCentreVertically left kStyleLeft center kStyleCentre
        lefttext kStyleTextLeftOfBox popup kStylePopup caption kStyleCaption
        sysmenu kStyleSystemMenu modalframe kStyleModalFrame setfont kStyleSetFont)
    set(bits "")
    string(REPLACE " " ";" word_list "${words}")
    foreach(word IN LISTS word_list)
        if(word STREQUAL "")
            continue()
        endif()
        list(FIND map ${word} at)
        if(at EQUAL -1)
            message(FATAL_ERROR "dialog template: unknown style '${word}'")
        endif()
        math(EXPR name_at "${at} + 1")
        list(GET map ${name_at} name)
        list(APPEND bits ${name})
    endforeach()
    if(bits STREQUAL "")
        set(${out_var} "0u" PARENT_SCOPE)
    else()
        list(JOIN bits " | " joined)
        set(${out_var} "${joined}" PARENT_SCOPE)
    endif()
endfunction()

function(zarni_dialog_template_table)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
    _zarni_template_lines(${ARG_SOURCE} lines)
    set(kinds dropdown DropDownList edit Edit button PushButton checkbox AutoCheckBox
              static Static groupbox GroupBox)
    set(controls "")
    set(count 0)
    foreach(line IN LISTS lines)
        _zarni_template_fields("${line}" f)
        list(GET f 0 kind)
        _zarni_template_line_fields(f ${kind})
        if(kind STREQUAL "dialog")
            _zarni_template_style_bits("${dstyle_words}" dstyles)
        elseif(NOT kind STREQUAL "font")
            list(FIND kinds ${kind} at)
            if(at EQUAL -1)
                message(FATAL_ERROR "dialog template: unknown kind '${kind}'")
            endif()
            math(EXPR name_at "${at} + 1")
            list(GET kinds ${name_at} kind_name)
            _zarni_template_style_bits("${style_words}" styles)
            string(REPLACE "\"" "\\\"" text "${text}")
            string(APPEND controls
                "    {ControlKind::${kind_name}, ${id}, \"${text}\", ${x}, ${y}, ${w}, ${h}, ${styles}},\n")
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(font_italic)
        set(italic true)
    else()
        set(italic false)
    endif()
    set(content "// Generated from ${ARG_SOURCE}; edit that file instead.
#include \"platform/dialog_template.h\"

namespace zarni::platform {
namespace {

constexpr ControlTemplate kControls${dialog_id}[] = {
${controls}};

constexpr DialogTemplate kDialog${dialog_id} = {
    ${dialog_id}, ${dx}, ${dy}, ${dw}, ${dh}, ${dstyles},
    ${font_points}, \"${font_face}\", ${font_weight}, ${italic}, ${font_charset},
    kControls${dialog_id}, ${count}};

}  // namespace

const DialogTemplate* FindDialogTemplate(std::int32_t id) {
    return id == ${dialog_id} ? &kDialog${dialog_id} : nullptr;
}

}  // namespace zarni::platform
")
    file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT "${content}" @ONLY)
endfunction()

#   zarni_dialog_template_rc(SOURCE <tmpl> OUTPUT <rc>)      resource script for the resource compiler
# Every control becomes a CONTROL statement with its window class and numeric styles, so that the
# script says exactly what the template says.
function(_zarni_rc_styles kind words out_style out_exstyle out_hidden)
    set(base_dropdown 0x0003)   # CBS_DROPDOWNLIST
    set(base_edit 0x0000)       # ES_LEFT
    set(base_button 0x0000)     # BS_PUSHBUTTON
    set(base_checkbox 0x0003)   # BS_AUTOCHECKBOX
    set(base_static 0x0000)     # SS_LEFT
    set(base_groupbox 0x0007)   # BS_GROUPBOX
    set(base_dialog 0x0000)
    set(map
        vscroll 0x00200000 disabled 0x08000000 autohscroll 0x0080 border 0x00800000
        tabstop 0x00010000 readonly 0x0800 sunken 0x1000 vcenter 0x0200 left 0x0000
        center 0x0001 lefttext 0x0020 popup 0x80000000 caption 0x00C00000
        sysmenu 0x00080000 modalframe 0x0080 setfont 0x0040)
    set(style ${base_${kind}})
    set(exstyle 0)
    set(hidden FALSE)
    string(REPLACE " " ";" word_list "${words}")
    foreach(word IN LISTS word_list)
        if(word STREQUAL "")
            continue()
        elseif(word STREQUAL "hidden")
            set(hidden TRUE)
        elseif(word STREQUAL "staticedge")
            math(EXPR exstyle "${exstyle} | 0x00020000")
        else()
            list(FIND map ${word} at)
            if(at EQUAL -1)
                message(FATAL_ERROR "dialog template: unknown style '${word}'")
            endif()
            math(EXPR value_at "${at} + 1")
            list(GET map ${value_at} value)
            math(EXPR style "${style} | ${value}")
        endif()
    endforeach()
    math(EXPR style "${style}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR exstyle "${exstyle}" OUTPUT_FORMAT HEXADECIMAL)
    set(${out_style} ${style} PARENT_SCOPE)
    set(${out_exstyle} ${exstyle} PARENT_SCOPE)
    set(${out_hidden} ${hidden} PARENT_SCOPE)
endfunction()

function(zarni_dialog_template_rc)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
    _zarni_template_lines(${ARG_SOURCE} lines)
    set(classes dropdown ComboBox edit Edit button Button checkbox Button static Static
                groupbox Button)
    set(controls "")
    foreach(line IN LISTS lines)
        _zarni_template_fields("${line}" f)
        list(GET f 0 kind)
        _zarni_template_line_fields(f ${kind})
        if(kind STREQUAL "dialog")
            _zarni_rc_styles(dialog "${dstyle_words}" dstyle dexstyle dhidden)
        elseif(NOT kind STREQUAL "font")
            list(FIND classes ${kind} at)
            if(at EQUAL -1)
                message(FATAL_ERROR "dialog template: unknown kind '${kind}'")
            endif()
            math(EXPR class_at "${at} + 1")
            list(GET classes ${class_at} class)
            _zarni_rc_styles(${kind} "${style_words}" style exstyle hidden)
            # CONTROL starts from WS_CHILD | WS_VISIBLE; a hidden control takes the latter away.
            if(hidden)
                string(APPEND style " | NOT 0x10000000")
            endif()
            string(REPLACE "\"" "\"\"" text "${text}")
            string(APPEND controls
                "    CONTROL \"${text}\", ${id}, \"${class}\", ${style}, ${x}, ${y}, ${w}, ${h}, ${exstyle}\n")
        endif()
    endforeach()
    set(content "// Generated from ${ARG_SOURCE}; edit that file instead.
${dialog_id} DIALOGEX ${dx}, ${dy}, ${dw}, ${dh}
STYLE ${dstyle}
CAPTION \"${caption}\"
FONT ${font_points}, \"${font_face}\", ${font_weight}, ${font_italic}, ${font_charset}
BEGIN
${controls}END
")
    file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT "${content}" @ONLY)
endfunction()
