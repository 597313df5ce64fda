# The browser build's libraries: SDL2 and Bullet built for the browser by scripts/web-deps.sh into a
# sysroot, header-only libraries from the system's packages (linked into the sysroot, since the
# toolchain searches only its own roots), and GL from emscripten itself (WebGL2).
set(SNACK_WEB_SYSROOT "${PROJECT_SOURCE_DIR}/build/web-deps/sysroot" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${SNACK_WEB_SYSROOT}/lib/libSDL2.a" OR NOT EXISTS "${SNACK_WEB_SYSROOT}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No browser libraries in ${SNACK_WEB_SYSROOT}: run scripts/install-deps.sh --web")
endif()
set(web_inc "${SNACK_WEB_SYSROOT}/include")

find_package(Threads REQUIRED)

foreach(header_only glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${header_only} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${header_only} SYSTEM INTERFACE ${web_inc}/system)
endforeach()
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${web_inc}/system/stb)

add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${SNACK_WEB_SYSROOT}/lib/libSDL2.a")
target_include_directories(SDL2::SDL2 INTERFACE ${web_inc}/SDL2)
# The page links SDL as it is: the engine's table of SDL functions points straight at it.
add_library(sdl2_headers INTERFACE)
target_link_libraries(sdl2_headers INTERFACE SDL2::SDL2)

add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${web_inc}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${SNACK_WEB_SYSROOT}/lib/libBulletDynamics.a
  ${SNACK_WEB_SYSROOT}/lib/libBulletCollision.a ${SNACK_WEB_SYSROOT}/lib/libLinearMath.a)

# WebGL2 is GL ES 3; there is no EGL display to ask for and no SQLite (progress goes to the page).
add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::OpenGL INTERFACE IMPORTED GLOBAL)
add_library(SQLite::SQLite3 INTERFACE IMPORTED GLOBAL)

# The toolchain's C++ library has coroutines only under std::experimental: a small <coroutine> bridges it.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Exceptions are caught in parsing and option handling, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
