# SPDX-License-Identifier: MIT
# The game library's sources, shared by the native build and the web build.
set(GAME_DIR ${CMAKE_CURRENT_LIST_DIR}/../src)
file(GLOB GAME_SOURCES CONFIGURE_DEPENDS
  ${GAME_DIR}/base/*.cpp ${GAME_DIR}/app/*.cpp ${GAME_DIR}/round/*.cpp ${GAME_DIR}/scoring/*.cpp ${GAME_DIR}/setup/*.cpp
  ${GAME_DIR}/records/*.cpp ${GAME_DIR}/story/*.cpp ${GAME_DIR}/research/*.cpp
  ${GAME_DIR}/replay/*.cpp)
# Finding the program's own folder and the data folders needs nothing but POSIX; the board
# uses it too and must not pull in SDL.
set(PATHS_SOURCES ${GAME_DIR}/base/data_paths.cpp)
list(REMOVE_ITEM GAME_SOURCES ${PATHS_SOURCES})
# The world ranking's client (threads, HTTP): the window game and the runner only.
file(GLOB BOARD_CLIENT_SOURCES CONFIGURE_DEPENDS ${GAME_DIR}/online/*.cpp)
