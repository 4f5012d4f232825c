# The layers of the game and who may include whom: the one table both the libraries' links
# (CMakeLists.txt) and the include check (cmake/CheckLayers.cmake) read.
#
# glowtile_layer(NAME PATHS ... [USES ...] [PART_OF layer])
#   PATHS  what the layer owns, relative to src/: "folder/" is the folder and everything under
#          it, anything else a file pattern ("flow/EventManager*"). A file belongs to the first
#          layer, in the order below, with a path that matches it, so the narrower layers come first.
#   USES   the layers its files may include (besides their own and the standard library). Not
#          transitive: scoring may include view but not the board that view itself includes.
#          The library of the layer links exactly these.
#   PART_OF a layer that may be included wherever this one's owner may: the global generator is
#          part of the engine, and a separate library only so that the model can link it alone.
# Each layer is the library glowtile_<NAME>, except app, which is the executable glowtile.

set(GLOWTILE_LAYERS "")
macro(glowtile_layer name)
  cmake_parse_arguments(GLOWTILE_LAYER_ARG "" "PART_OF" "PATHS;USES" ${ARGN})
  list(APPEND GLOWTILE_LAYERS ${name})
  set(GLOWTILE_LAYER_${name}_PATHS ${GLOWTILE_LAYER_ARG_PATHS})
  set(GLOWTILE_LAYER_${name}_USES ${GLOWTILE_LAYER_ARG_USES})
  set(GLOWTILE_LAYER_${name}_PART_OF ${GLOWTILE_LAYER_ARG_PART_OF})
endmacro()

set(glowtile_under_services sdk_ads sdk_games scenes_framework bus view audio persistence common engine)

glowtile_layer(random PATHS engine/Random.h engine/Random.cpp PART_OF engine)
glowtile_layer(board PATHS board/ USES random)
glowtile_layer(generation PATHS generation/ USES board random)
glowtile_layer(engine PATHS engine/ USES random)
glowtile_layer(platform_headless PATHS platform/headless/ USES engine)
glowtile_layer(platform_sdl PATHS platform/sdl/ USES engine)
glowtile_layer(common PATHS common/ USES engine)
glowtile_layer(persistence PATHS persistence/ USES common engine)
glowtile_layer(audio PATHS audio/ USES persistence common engine)
glowtile_layer(bus
  PATHS flow/EventManager* flow/Callback.h flow/EventKey.h flow/GameEventType.h flow/EventRecorder*
  USES common engine board)
glowtile_layer(view PATHS view/ USES bus audio persistence common engine board generation)
glowtile_layer(flow PATHS flow/ USES bus view audio persistence common engine board generation)
glowtile_layer(scoring PATHS scoring/ USES bus view audio persistence common engine)
glowtile_layer(sdk_ads PATHS sdk/ads/ USES engine)
glowtile_layer(sdk_games PATHS sdk/games/ USES engine)
glowtile_layer(scenes_framework PATHS scenes/framework/ USES view audio persistence common engine)
glowtile_layer(services PATHS services/ USES ${glowtile_under_services})
# Scenes and content choose no back end: only app and the tests do.
glowtile_layer(scenes PATHS scenes/
  USES services scoring flow generation board ${glowtile_under_services})
glowtile_layer(content PATHS content/
  USES scenes services scoring flow generation board ${glowtile_under_services})
glowtile_layer(app PATHS app/
  USES content scenes services scoring flow generation board platform_headless platform_sdl
       ${glowtile_under_services})

# The layer of a path relative to src/ ("board/Board.h"), or an empty string for none.
function(glowtile_layer_of path out)
  foreach(layer IN LISTS GLOWTILE_LAYERS)
    foreach(pattern IN LISTS GLOWTILE_LAYER_${layer}_PATHS)
      if(pattern MATCHES "/$")
        string(LENGTH "${pattern}" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        set(hit FALSE)
        if(head STREQUAL pattern)
          set(hit TRUE)
        endif()
      else()
        string(REPLACE "." "\\." regex "${pattern}")
        string(REPLACE "*" "[^/]*" regex "${regex}")
        set(hit FALSE)
        if(path MATCHES "^${regex}$")
          set(hit TRUE)
        endif()
      endif()
      if(hit)
        set(${out} ${layer} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# May a file of layer `from` include a file of layer `to`?
function(glowtile_layer_allows from to out)
  set(names ${to} ${GLOWTILE_LAYER_${to}_PART_OF})
  set(allowed ${from} ${GLOWTILE_LAYER_${from}_PART_OF} ${GLOWTILE_LAYER_${from}_USES})
  foreach(name IN LISTS names)
    if(name IN_LIST allowed)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
