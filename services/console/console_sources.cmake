# The console library: the Console that puts the models together over its two seams (the
# screen sink and the key source), and read line.
add_library(vornel_console
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_line.cpp
)
target_link_libraries(vornel_console PUBLIC vornel_model vornel_runtime vornel_charset)
