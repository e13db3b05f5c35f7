# The application object, full-screen windows, controls and dialogs.
#   ml_kvcontrols_model: the controls' state without drawing (text editing,
#                        wheel columns, list scrolling, button rows).
#   ml_kvcontrols:       the controls themselves, over the UI core ml_kv.
find_package(ICU REQUIRED COMPONENTS uc)
ml_library(ml_kvcontrols_model DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls/model
           DEPS ml_kvbase ICU::uc)
if(TARGET ml_kv)
  ml_library(ml_kvcontrols DIR ${CMAKE_CURRENT_SOURCE_DIR}/controls
             DEPS ml_kvcontrols_model ml_kv)
endif()
