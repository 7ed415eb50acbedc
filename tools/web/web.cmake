# The browser build's libraries (built by tools/web/deps.sh into ZIRKA_WEB_PREFIX) and its page.
set(ZIRKA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where tools/web/deps.sh installed the WebAssembly libraries")
# Ours before emscripten's own SDL2 package file (that one would bring its downloaded port).
list(PREPEND CMAKE_PREFIX_PATH "${ZIRKA_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${ZIRKA_WEB_PREFIX}")
set(SDL2_DIR "${ZIRKA_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 for WebAssembly" FORCE)
set(ZIRKA_TESTS OFF)
set(ZIRKA_BENCH OFF)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# The image library reads and writes PNG with its own code (stb_image, miniz); its package file
# still asks for libpng, which is not used.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib} INTERFACE ${lib}-static)
  endif()
endforeach()
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${ZIRKA_WEB_PREFIX}/lib/libz.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${ZIRKA_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${ZIRKA_WEB_PREFIX}/include")

# <coroutine> from its experimental place (the compiler then warns that the experimental form
# is going away). No wasm tail calls: clang 14 miscompiles with them (stroke colours came out
# black), and the routines hand over by plain calls there (platform/scene/routine.cpp). The game catches exceptions (JSON readers, routines): they are on.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/tools/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-fexceptions)

# The page: index.html and its script next to zirka.js / zirka.wasm / zirka.data in the build
# folder. Assets and fonts are packed at the paths the game reads.
function(zirka_web_page)
  set(fonts
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(pack "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
  foreach(font ${fonts})
    list(APPEND pack "--preload-file=${font}@${font}")
  endforeach()
  target_link_options(zirka PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','callMain','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_zirka_web_frame_stats','_zirka_web_import_save','_zirka_web_storage_kept']"
    "--js-library=${CMAKE_SOURCE_DIR}/tools/web/library.js"
    -lidbfs.js ${pack}
    "--pre-js=${CMAKE_SOURCE_DIR}/tools/web/pre.js")
  set_target_properties(zirka PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/pre.js;${CMAKE_SOURCE_DIR}/tools/web/library.js")
  add_custom_command(TARGET zirka POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/tools/web/index.html"
            "${CMAKE_BINARY_DIR}/index.html")
endfunction()
