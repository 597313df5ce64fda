# The layers of the tree and the folders each may include from. A file may include only from the
# folders its own folder lists (the most specific folder rule wins); includes of other top folders
# (engine/, view/, game/, app/) are refused. Used at configure time by the top CMakeLists.txt and by
# the `layers.*` tests through CheckLayers.cmake, so a wrong include fails the build and the suite.
set(SNACK_LAYER_RULES
  "engine/base=engine/base/"
  "engine/math=engine/base/,engine/math/"
  "engine/core=engine/base/,engine/math/,engine/core/"
  "engine/routine=engine/base/,engine/math/,engine/core/,engine/routine/"
  "engine/input=engine/base/,engine/math/,engine/core/,engine/input/"
  "engine/tween=engine/base/,engine/math/,engine/core/,engine/tween/"
  "engine/prefs=engine/base/,engine/prefs/"
  "engine/device=engine/base/,engine/device/"
  "engine/physics=engine/base/,engine/math/,engine/core/,engine/physics/"
  "engine/scene3d=engine/base/,engine/math/,engine/core/,engine/scene3d/"
  "engine/ui=engine/base/,engine/math/,engine/core/,engine/input/,engine/tween/,engine/ui/"
  "engine/render=engine/base/,engine/math/,engine/core/,engine/scene3d/,engine/ui/,engine/render/"
  "engine/platform=engine/base/,engine/math/,engine/core/,engine/input/,engine/prefs/,engine/device/,engine/platform/"
  "engine/audio=engine/base/,engine/platform/,engine/audio/"
  "engine=engine/"
  "view=engine/,view/"
  "game/sdk=engine/,game/sdk/"
  "game/ui=engine/,view/,game/ui/"
  "game/state=engine/,view/,game/ui/,game/state/"
  "game/feeding=engine/,view/,game/ui/,game/state/,game/sdk/,game/feeding/"
  "game/race=engine/,view/,game/ui/,game/state/,game/sdk/,game/feeding/,game/race/"
  "game/screens=engine/,view/,game/ui/,game/state/,game/sdk/,game/feeding/,game/race/,game/screens/"
  "game=engine/,view/,game/")
set(SNACK_LAYER_TOP_FOLDERS engine/ view/ game/ app/)

# snack_check_layers(ROOT): fails with every wrong include under ROOT, one line each.
function(snack_check_layers root)
  set(problems "")
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/engine/*.h ${root}/engine/*.cpp ${root}/view/*.h
       ${root}/view/*.cpp ${root}/game/*.h ${root}/game/*.cpp)
  foreach(file ${files})
    # The most specific rule: the longest folder that holds the file.
    set(allowed "")
    set(best -1)
    foreach(rule ${SNACK_LAYER_RULES})
      string(REPLACE "=" ";" parts "${rule}")
      list(GET parts 0 folder)
      list(GET parts 1 from)
      string(LENGTH "${folder}" length)
      string(FIND "${file}" "${folder}/" at)
      if(at EQUAL 0 AND length GREATER best)
        set(best ${length})
        string(REPLACE "," ";" allowed "${from}")
      endif()
    endforeach()
    file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      set(project_include FALSE)
      foreach(top ${SNACK_LAYER_TOP_FOLDERS})
        string(FIND "${included}" "${top}" at)
        if(at EQUAL 0)
          set(project_include TRUE)
        endif()
      endforeach()
      if(NOT project_include)
        continue()
      endif()
      set(ok FALSE)
      foreach(prefix ${allowed})
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        string(APPEND problems "\n  ${file} includes \"${included}\"")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes that cross the layers (see cmake/Layers.cmake):${problems}")
  endif()
endfunction()
