# cmake -DROOT=<tree> -P CheckLayers.cmake: the layer check of Layers.cmake on one source tree.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
snack_check_layers(${ROOT})
