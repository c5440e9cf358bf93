# SPDX-License-Identifier: MIT
# The platform's sources by flavour, shared by the native build and the web build.
set(PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform)
# The core: handles, the software back buffer and its drawing, the null backend, the clocks,
# the random numbers and the text formatting. No SDL.
set(PLATFORM_CORE_SOURCES
  ${PLATFORM_DIR}/platform_core.cpp
  ${PLATFORM_DIR}/platform_media.cpp
  ${PLATFORM_DIR}/platform_software.cpp
  ${PLATFORM_DIR}/platform_null.cpp
  ${PLATFORM_DIR}/platform_clock.cpp
  ${PLATFORM_DIR}/platform_format.cpp
  ${PLATFORM_DIR}/platform_random.cpp
  ${PLATFORM_DIR}/platform_atlas_text.cpp)
# SDL: the window, SDL_image, SDL_ttf with fontconfig, SDL_mixer.
set(PLATFORM_SDL_SOURCES
  ${PLATFORM_DIR}/platform_sdl.cpp
  ${PLATFORM_DIR}/platform_window.cpp
  ${PLATFORM_DIR}/platform_sdl_image.cpp
  ${PLATFORM_DIR}/platform_ttf_text.cpp
  ${PLATFORM_DIR}/platform_mixer_audio.cpp)
# The browser: the canvas, the page's keys and clock, stb_image, WebAudio (the atlas text is
# in the core, so the native tests can hold it to SDL_ttf's).
set(PLATFORM_WEB_SOURCES
  ${PLATFORM_DIR}/platform_web.cpp
  ${PLATFORM_DIR}/platform_stb_image.cpp
  ${PLATFORM_DIR}/platform_web_audio.cpp)
