# The header-only libraries the core uses ({fmt}, nlohmann-json, Boost.Math), for a WebAssembly
# build. They come from Debian's packages, but /usr/include cannot go on the include path
# whole: its C library headers would hide emscripten's. So each library's own folder is
# linked into a folder of the build, and that folder alone is searched.
set(VOK_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${VOK_WEB_HEADERS}")
foreach(library fmt nlohmann boost)
  if(NOT EXISTS "/usr/include/${library}")
    message(FATAL_ERROR "/usr/include/${library} is missing: install the -dev package (scripts/install-deps.sh)")
  endif()
  file(CREATE_LINK "/usr/include/${library}" "${VOK_WEB_HEADERS}/${library}" SYMBOLIC)
endforeach()

add_library(fmt::fmt-header-only INTERFACE IMPORTED)
target_include_directories(fmt::fmt-header-only SYSTEM INTERFACE "${VOK_WEB_HEADERS}")
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${VOK_WEB_HEADERS}")
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE "${VOK_WEB_HEADERS}")
