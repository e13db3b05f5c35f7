# ml_kv: the UI framework core (event loop, windows, drawing, fonts,
# pictures, menus, notices) on Cairo and Pango. Sources: platform/kv/*.cpp.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ML_CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo pangocairo pango)
ml_library(ml_kv DIR ${CMAKE_CURRENT_SOURCE_DIR} DEPS ml_os ml_kvbase PkgConfig::ML_CAIRO)
