# Warnings are set per target, PRIVATE, so that they never leak into code that links us.
function(vok_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VOK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One static library per folder of the core; headers are included as "folder/file.h".
function(vok_add_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  vok_set_warnings(${target})
endfunction()
