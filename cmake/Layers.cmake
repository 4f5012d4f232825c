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

set(glowtile_engine_folders engine/base/ engine/core/ engine/storage/ engine/audio/ engine/render/
    engine/input/ engine/animation/ engine/runtime/)
set(glowtile_model board board_types random)
set(glowtile_under_services sdk_ads sdk_games framework bus interpolation view view_pools audio persistence common engine)

glowtile_layer(random PATHS random/ USES engine)
glowtile_layer(board_types PATHS board/types/ USES random)
glowtile_layer(board PATHS board/ USES board_types random)
glowtile_layer(generation PATHS generation/ USES ${glowtile_model})
glowtile_layer(engine PATHS ${glowtile_engine_folders})
glowtile_layer(platform_headless PATHS platform/headless/ USES engine)
glowtile_layer(platform_sdl PATHS platform/sdl/ USES engine)
glowtile_layer(common PATHS common/ USES engine)
glowtile_layer(persistence PATHS persistence/ USES common engine)
glowtile_layer(audio PATHS audio/ USES persistence common engine)
glowtile_layer(bus PATHS bus/ USES common engine)
glowtile_layer(interpolation PATHS interpolation/ USES bus audio engine)
glowtile_layer(view_pools PATHS view/pools/ USES common engine board_types)
glowtile_layer(view PATHS view/
  USES view_pools interpolation bus audio common engine generation ${glowtile_model})
glowtile_layer(flow PATHS flow/ USES view bus audio engine generation ${glowtile_model})
glowtile_layer(scoring PATHS scoring/ USES interpolation bus audio persistence common engine)
glowtile_layer(sdk_ads PATHS sdk/ads/ USES engine)
glowtile_layer(sdk_games PATHS sdk/games/ USES engine)
glowtile_layer(framework PATHS framework/ USES audio common engine)
glowtile_layer(services PATHS services/ USES sdk_ads sdk_games framework bus persistence common engine)
# Scenes and content choose no back end: only app and the tests do.
glowtile_layer(scenes PATHS scenes/
  USES services scoring flow generation ${glowtile_model} ${glowtile_under_services})
glowtile_layer(content_art PATHS content/art/ USES engine ${glowtile_model})
glowtile_layer(content_sound PATHS content/sound/ USES audio engine)
glowtile_layer(content PATHS content/scenes/
  USES content_art content_sound scenes services scoring flow generation ${glowtile_model}
       ${glowtile_under_services})
glowtile_layer(app PATHS app/
  USES content content_art content_sound scenes services scoring flow generation ${glowtile_model}
       platform_headless platform_sdl ${glowtile_under_services})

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
