# The browser build's libraries (built by tools/web/deps.sh into ZIRKA_WEB_PREFIX) and its page.
set(ZIRKA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where tools/web/deps.sh installed the WebAssembly libraries")
# Ours before emscripten's own SDL2 package file (that one would bring its downloaded port).
list(PREPEND CMAKE_PREFIX_PATH "${ZIRKA_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${ZIRKA_WEB_PREFIX}")
set(SDL2_DIR "${ZIRKA_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 for WebAssembly" FORCE)
set(ZIRKA_TESTS OFF)
set(ZIRKA_BENCH OFF)
# Built for size: a phone downloads every byte (the link runs wasm-opt at the same level and
# keeps no debug names).
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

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
# black), and the routines hand over by plain calls there (platform/scene/routine.cpp). The game
# catches exceptions (JSON readers, routines): they are on, in emscripten's JavaScript form (with
# clang 14's WebAssembly exceptions the routines stop after the first frame).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/tools/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-fexceptions)

# The page and its files next to zirka.js / zirka.wasm / zirka.data in the build folder
# (tools/web/finish.py). The data file holds what the game reads, at the paths it reads them:
# the texts and levels of assets/ and the fonts, cut down to the characters the game shows.
function(zirka_web_page)
  set(fonts
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(web "${CMAKE_SOURCE_DIR}/tools/web")
  file(GLOB texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json")
  # The test world is the level tools' (nothing in the game opens it); icons go to the page.
  list(FILTER texts EXCLUDE REGEX "/world_test\\.json$")
  file(GLOB_RECURSE strings CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/*.h")
  set(pack)
  set(cut)
  foreach(font ${fonts})
    get_filename_component(name ${font} NAME)
    list(APPEND cut "${CMAKE_BINARY_DIR}/fonts/${name}")
    list(APPEND pack "--preload-file=${CMAKE_BINARY_DIR}/fonts/${name}@${font}")
  endforeach()
  foreach(text ${texts})
    get_filename_component(name ${text} NAME)
    list(APPEND pack "--preload-file=${text}@/assets/${name}")
  endforeach()
  add_custom_command(OUTPUT ${cut}
    COMMAND ${Python3_EXECUTABLE} "${web}/subset_fonts.py" --assets "${CMAKE_SOURCE_DIR}/assets"
            --src "${CMAKE_SOURCE_DIR}/src" --out "${CMAKE_BINARY_DIR}/fonts" ${fonts}
    DEPENDS "${web}/subset_fonts.py" ${texts} ${strings} ${fonts}
    COMMENT "Cutting the fonts down to the game's characters" VERBATIM)
  add_custom_target(zirka_web_fonts DEPENDS ${cut})
  add_dependencies(zirka zirka_web_fonts)
  target_link_options(zirka PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','callMain','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_zirka_web_frame_stats','_zirka_web_import_save','_zirka_web_storage_kept','_zirka_web_input_now','_zirka_web_page_hidden','_zirka_web_node_position','_malloc','_free']"
    "--js-library=${web}/library.js"
    -lidbfs.js ${pack}
    "--pre-js=${web}/pre.js")
  set_target_properties(zirka PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${web}/pre.js;${web}/library.js;${cut};${texts}")
  # `zirka_web`: the game and the finished page around it.
  file(GLOB icons CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/icons/*.png")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
    COMMAND ${Python3_EXECUTABLE} "${web}/finish.py" --build "${CMAKE_BINARY_DIR}" --page "${web}"
            --icons "${CMAKE_SOURCE_DIR}/assets/icons"
    DEPENDS zirka "${web}/finish.py" "${web}/serve.py" "${web}/index.html" "${web}/sw.js"
            "${web}/manifest.webmanifest" ${icons}
    VERBATIM)
  add_custom_target(zirka_web ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
endfunction()
