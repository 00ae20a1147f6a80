# The console library: the screen model, code page 437, the number format, the line editor
# and the Console that puts them together over the two seams.
add_library(vornel_console
  ${CMAKE_CURRENT_LIST_DIR}/screen_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_line.cpp
)
target_link_libraries(vornel_console PUBLIC vornel_runtime vornel_charset)
