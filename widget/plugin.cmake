# The widget plug-in.
#
# ml_widget: the element windows and CalendarWidget over the framework; the
# tests link it with the framework libraries as usual.
#
# libWidgetMoonleaf.so: WidgetEntry.cpp (CreateWidgetInstance) plus the
# widget's own code (ml_widget, the day model and layout, the calendar
# engine, the festival store, the profile files). It links nothing of the
# framework (ml_shell, ml_kv, ml_os, ml_kvbase): those symbols resolve from
# homedeck when the library is loaded, so the process has one loop, one
# clock, one identifier pool and one registry connection policy.
ml_library(ml_widget DIR ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE WidgetEntry.cpp
           DEPS ml_widget_model ml_shell ml_kv)
set(ml_widget_own ml_widget ml_widget_model ml_calendar ml_festivals ml_day_festivals ml_profile)
add_library(WidgetMoonleaf SHARED ${CMAKE_CURRENT_SOURCE_DIR}/WidgetEntry.cpp)
add_dependencies(WidgetMoonleaf ${ml_widget_own})
target_include_directories(WidgetMoonleaf PRIVATE ${PROJECT_SOURCE_DIR})
set(ml_widget_archives "")
foreach(lib IN LISTS ml_widget_own)
  list(APPEND ml_widget_archives $<TARGET_FILE:${lib}>)
endforeach()
target_link_libraries(WidgetMoonleaf PRIVATE
  -Wl,--start-group ${ml_widget_archives} -Wl,--end-group PkgConfig::ML_CAIRO)
set_target_properties(WidgetMoonleaf PROPERTIES OUTPUT_NAME WidgetMoonleaf)
