# The window program and its Qt adapters. The core stays free of Qt: only these targets see it.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
# The sound: SDL2_mixer, which brings SDL2 with it. Only the adapters in src/sound see it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

add_library(orbillo_gui STATIC
  src/presentation/board_view_qt.cpp
  src/presentation/picture_box_qt.cpp
  src/presentation/sprite_pixmaps_qt.cpp
  src/presentation/steady_clock.cpp
  src/shell/form_main.cpp
  src/shell/form_main_layout.cpp
  src/shell/form_main_menu.cpp
  src/shell/graphical_button_qt.cpp
  src/shell/about_window_qt.cpp
  src/shell/already_open_qt.cpp
  src/shell/click_away_dialog_qt.cpp
  src/shell/elliptic_region_qt.cpp
  src/shell/single_instance_qt.cpp
  src/shell/termination_signals_qt.cpp
  src/winners/congratulation_qt.cpp
  src/winners/name_dialog_qt.cpp
  src/winners/pressable_image_qt.cpp
  src/winners/winners_window_qt.cpp
  src/sound/audio_device_sdl.cpp
  src/sound/audio_sdl.cpp
  src/sound/effect_player_sdl.cpp
  src/sound/sound_resources_qt.cpp
  src/sound/tune_player_sdl.cpp
  assets/pictures.qrc
  assets/sounds.qrc
)
set_target_properties(orbillo_gui PROPERTIES AUTOMOC ON AUTORCC ON)
target_link_libraries(orbillo_gui PUBLIC orbillo_core Qt6::Widgets PRIVATE PkgConfig::SDL2MIXER)

add_executable(orbillo src/shell/main.cpp)
target_link_libraries(orbillo PRIVATE orbillo_gui)

include(GNUInstallDirs)
install(TARGETS orbillo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A desktop finds the entry and the software centre's description by the game's id.
install(FILES assets/desktop/orbillo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME io.orbillo.Orbillo.desktop)
install(FILES assets/desktop/orbillo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME io.orbillo.Orbillo.metainfo.xml)
foreach(side 32 48 64 128 256)
  install(FILES assets/pictures/icon_${side}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
    RENAME orbillo.png)
endforeach()
