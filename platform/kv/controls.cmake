# The application object, full-screen windows, controls and dialogs.
#   ml_kvcontrols_model: the controls' state without drawing (text editing,
#                        wheel columns, list scrolling, button rows).
#   ml_kvcontrols:       windows, controls and dialogs over the UI core ml_kv.
#   ml_kvapp:            CKvApp and WinMain (opens the screen: ml_backend).
#   ml_kvmain:           main() calling WinMain, for framework programs.
#   kvgallery:           every control on a few screens.
find_package(ICU REQUIRED COMPONENTS uc)
ml_library(ml_kvcontrols_model DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls/model
           DEPS ml_kvbase ICU::uc)
ml_library(ml_kvcontrols DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls
           DEPS ml_kvcontrols_model ml_kv)
ml_library(ml_kvapp DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls/app
           DEPS ml_kvcontrols ml_backend)
ml_library(ml_kvmain DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls/main
           DEPS ml_kvapp)
ml_library(ml_kvgallery DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls/gallery
           DEPS ml_kvapp EXCLUDE GalleryMain.cpp)
add_executable(kvgallery ${CMAKE_CURRENT_SOURCE_DIR}/controls/gallery/GalleryMain.cpp)
target_link_libraries(kvgallery PRIVATE ml_kvgallery)
