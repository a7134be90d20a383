# The window program and its Qt adapters. The core stays free of Qt: only these targets see it.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(orbillo_gui STATIC
  src/presentation/board_view_qt.cpp
  src/presentation/picture_box_qt.cpp
  src/presentation/sprite_pixmaps_qt.cpp
  src/presentation/steady_clock.cpp
  src/shell/form_main.cpp
  src/shell/form_main_layout.cpp
  src/shell/form_main_menu.cpp
  src/shell/graphical_button_qt.cpp
  assets/pictures.qrc
)
set_target_properties(orbillo_gui PROPERTIES AUTOMOC ON AUTORCC ON)
target_link_libraries(orbillo_gui PUBLIC orbillo_core Qt6::Widgets)

add_executable(orbillo src/shell/main.cpp)
target_link_libraries(orbillo PRIVATE orbillo_gui)

include(GNUInstallDirs)
install(TARGETS orbillo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES assets/desktop/orbillo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(side 32 48 64 128 256)
  install(FILES assets/pictures/icon_${side}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
    RENAME orbillo.png)
endforeach()
