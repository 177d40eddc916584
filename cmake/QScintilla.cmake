# The editor widget library, as the target corvane_qscintilla.
#
# QScintilla's accessibility layer tells screen readers about every insertion and deletion, and
# to do so counts the characters from the start of the text to the change: each keystroke then
# costs time in proportion to the length of the script, whether or not a screen reader listens.
# When scripts/setup has fetched Debian's source of the QScintilla the machine has, the widget is
# built from it as a static library, with that report made only while an assistive tool is
# active. Without the source (or when the source is not the one this change fits), the system's
# shared library is used as it is.
set(CORVANE_QSCINTILLA_SOURCE_DIR "${_deps}/qscintilla-src" CACHE PATH
    "Debian's QScintilla source, unpacked (scripts/setup fetches it)")

set(_qsci "${CORVANE_QSCINTILLA_SOURCE_DIR}")
set(_qsci_patched FALSE)
if(EXISTS "${_qsci}/src/qscintilla.pro" AND EXISTS "${_qsci}/src/SciAccessibility.cpp")
  file(READ "${_qsci}/src/SciAccessibility.cpp" _access)
  # The reports of an insertion, a deletion and a caret move return at once when no tool listens.
  string(REGEX REPLACE
    "(void QsciAccessibleScintillaBase::(textInserted|textDeleted|updated)\\([^)]*\\)\n{\n)"
    "\\1    if (!QAccessible::isActive())\n        return;\n\n" _patched "${_access}")
  string(REGEX MATCHALL "QAccessible::isActive\\(\\)" _guards "${_patched}")
  list(LENGTH _guards _guard_count)
  if(_guard_count EQUAL 3)
    set(_qsci_patched TRUE)
  else()
    message(WARNING "QScintilla source at ${_qsci} does not take the accessibility change; using the system library")
  endif()
endif()

# The version of the widget actually built in, for the About box: read from the header of the
# source built, or of the system library used.
function(_corvane_qscintilla_version header)
  file(STRINGS "${header}" _line REGEX "#define[ \t]+QSCINTILLA_VERSION_STR[ \t]+\"")
  string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" _version "${_line}")
  set(CORVANE_QSCINTILLA_HEADER "${header}" PARENT_SCOPE)
  set(CORVANE_QSCINTILLA_VERSION "${_version}" PARENT_SCOPE)
endfunction()

if(NOT _qsci_patched)
  find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
    PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 REQUIRED)
  _corvane_qscintilla_version("${QSCINTILLA_INCLUDE_DIR}/Qsci/qsciglobal.h")
  find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
  add_library(corvane_qscintilla INTERFACE)
  target_include_directories(corvane_qscintilla INTERFACE ${QSCINTILLA_INCLUDE_DIR})
  target_link_libraries(corvane_qscintilla INTERFACE ${QSCINTILLA_LIBRARY})
  return()
endif()

_corvane_qscintilla_version("${_qsci}/src/Qsci/qsciglobal.h")
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
set(_build_copy "${CMAKE_BINARY_DIR}/qscintilla")
# Written through a staging file so that an unchanged copy keeps its time stamp.
function(_corvane_write_source name content)
  file(WRITE "${_build_copy}/staging/${name}" "${content}")
  configure_file("${_build_copy}/staging/${name}" "${_build_copy}/${name}" COPYONLY)
endfunction()
_corvane_write_source(SciAccessibility.cpp "${_patched}")

# A mouse press with Ctrl adds a caret and one with Alt starts a column selection, as on the other
# platforms: the widget otherwise takes Ctrl for Alt on Linux, so that Ctrl+click started a
# column selection and no click could add a caret.
file(READ "${_qsci}/src/qsciscintillabase.cpp" _base)
string(REPLACE "#if defined(Q_OS_MAC) || defined(Q_OS_WIN)\n        bool alt = e->modifiers() & Qt::AltModifier;\n#else\n        bool alt = ctrl;\n#endif"
               "bool alt = e->modifiers() & Qt::AltModifier;" _base_patched "${_base}")
if(_base_patched STREQUAL _base)
  message(WARNING "QScintilla source at ${_qsci}: the mouse modifiers could not be changed; Ctrl+click selects a column")
endif()
_corvane_write_source(qsciscintillabase.cpp "${_base_patched}")

# The change notice hands on the editor's own pointer to the text inserted or deleted instead of a
# copy made for scripting bindings: no slot here reads it, and a change that replaces a large part
# of the script (an entry dialog's OK over thousands of entries) no longer copies its text twice.
file(READ "${_qsci}/src/ScintillaQt.cpp" _qt)
string(REPLACE "            char *text;\n" "            const char *text = scn.text;\n" _qt_patched "${_qt}")
string(REPLACE
  "            // Give some protection to the Python bindings.\n            if (scn.text && (scn.modificationType & (SC_MOD_INSERTTEXT|SC_MOD_DELETETEXT)) != 0)\n            {\n                text = new char[scn.length + 1];\n                memcpy(text, scn.text, scn.length);\n                text[scn.length] = '\\0';\n            }\n            else\n            {\n                text = 0;\n            }\n"
  "" _qt_patched "${_qt_patched}")
string(REPLACE "            if (text)\n                delete[] text;\n" "" _qt_patched "${_qt_patched}")
if(_qt_patched MATCHES "new char\\[scn\\.length" OR _qt_patched MATCHES "delete\\[\\] text")
  message(WARNING "QScintilla source at ${_qsci}: the change notice still copies every changed text")
  set(_qt_patched "${_qt}")
endif()
_corvane_write_source(ScintillaQt.cpp "${_qt_patched}")

# Only the lexer that Scintilla falls back to: the editors colour their text themselves.
file(READ "${_qsci}/scintilla/src/Catalogue.cpp" _catalogue)
string(REGEX REPLACE "\tLINK_LEXER\\(lm[A-Za-z0-9_]+\\);\n" "" _catalogue "${_catalogue}")
string(REPLACE "//--Autogenerated -- end of automatically generated section"
               "\tLINK_LEXER(lmNull);\n//--Autogenerated -- end of automatically generated section" _catalogue "${_catalogue}")
_corvane_write_source(Catalogue.cpp "${_catalogue}")

# Scintilla's own sources are compiled from a copy in the build folder with the patches below
# applied in order (each one's header says why). The fetched source is never changed, so each
# fresh copy takes each patch exactly once; a changed patch makes cmake copy and patch again, and
# files whose text did not change keep their time stamps and are not rebuilt. A patch that does
# not fit the source is left out with a warning, and the editor works as Scintilla has it.
set(_sci_patches
  "scintilla-many-selections.patch|typing into many selections stays slow"
  "scintilla-layout-cache.patch|each keystroke measures its line twice"
  "scintilla-bulk-changes.patch|replacing megabytes of text stays slow"
  "scintilla-marker-range.patch|the change marks of a long insertion take a call per line")
set(_sci_staging "${_build_copy}/staging/scintilla-src")
set(_sci_copy "${_build_copy}/scintilla-src")
file(REMOVE_RECURSE "${_sci_staging}")
file(COPY "${_qsci}/scintilla/src/" DESTINATION "${_sci_staging}")
find_program(CORVANE_PATCH_PROGRAM patch)
foreach(_entry IN LISTS _sci_patches)
  string(REPLACE "|" ";" _entry "${_entry}")
  list(GET _entry 0 _name)
  list(GET _entry 1 _without)
  set(_sci_patch "${CMAKE_CURRENT_LIST_DIR}/${_name}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_sci_patch}")
  set(_sci_patch_result "no patch program")
  if(CORVANE_PATCH_PROGRAM)
    # Tried first, so that a patch that does not fit leaves no half-changed file behind.
    execute_process(COMMAND "${CORVANE_PATCH_PROGRAM}" -p1 --batch --silent --dry-run -d "${_sci_staging}" -i "${_sci_patch}"
                    RESULT_VARIABLE _sci_patch_result OUTPUT_VARIABLE _sci_patch_output ERROR_VARIABLE _sci_patch_output)
    if(_sci_patch_result EQUAL 0)
      execute_process(COMMAND "${CORVANE_PATCH_PROGRAM}" -p1 --batch --silent --no-backup-if-mismatch
                              -d "${_sci_staging}" -i "${_sci_patch}"
                      RESULT_VARIABLE _sci_patch_result OUTPUT_VARIABLE _sci_patch_output ERROR_VARIABLE _sci_patch_output)
    endif()
  endif()
  if(NOT _sci_patch_result EQUAL 0)
    message(WARNING "QScintilla source at ${_qsci}: ${_sci_patch} does not apply (${_sci_patch_result}); "
                    "${_without}\n${_sci_patch_output}")
  endif()
endforeach()
file(GLOB _sci_files RELATIVE "${_sci_staging}" "${_sci_staging}/*")
foreach(f IN LISTS _sci_files)
  configure_file("${_sci_staging}/${f}" "${_sci_copy}/${f}" COPYONLY)
endforeach()

# The widget's own sources as its project file lists them, less the bundled languages' lexers.
file(READ "${_qsci}/src/qscintilla.pro" _pro)
string(REGEX MATCHALL "[A-Za-z0-9_./]+\\.(cpp|h)" _listed "${_pro}")
set(_sources "")
foreach(f IN LISTS _listed)
  get_filename_component(_name "${f}" NAME)
  if(_name MATCHES "^qscilexer.+\\.(cpp|h)$" AND NOT _name MATCHES "^qscilexer(custom)?\\.(cpp|h)$")
    continue()
  endif()
  if(_name MATCHES "^(MacPasteboardMime|SciAccessibility|Catalogue|qsciscintillabase|ScintillaQt)\\.cpp$" OR f MATCHES "lexers/")
    continue()
  endif()
  get_filename_component(_path "${_qsci}/src/${f}" ABSOLUTE)
  string(REPLACE "${_qsci}/scintilla/src/" "${_sci_copy}/" _path "${_path}")
  if(EXISTS "${_path}")
    list(APPEND _sources "${_path}")
  endif()
endforeach()
list(APPEND _sources "${_build_copy}/SciAccessibility.cpp" "${_build_copy}/Catalogue.cpp" "${_build_copy}/qsciscintillabase.cpp"
                     "${_build_copy}/ScintillaQt.cpp"
                     "${_qsci}/scintilla/lexers/LexNull.cpp")

add_library(corvane_qscintilla STATIC ${_sources})
set_target_properties(corvane_qscintilla PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_compile_definitions(corvane_qscintilla PRIVATE SCINTILLA_QT SCI_LEXER INCLUDE_DEPRECATED_FEATURES)
target_compile_options(corvane_qscintilla PRIVATE -w)
target_include_directories(corvane_qscintilla
  PRIVATE "${_qsci}/src" "${_qsci}/scintilla/include" "${_qsci}/scintilla/lexlib" "${_sci_copy}")
target_include_directories(corvane_qscintilla BEFORE PUBLIC "${_qsci}/src")
target_link_libraries(corvane_qscintilla PUBLIC Qt6::Widgets Qt6::PrintSupport)
message(STATUS "QScintilla: built from ${_qsci}")
