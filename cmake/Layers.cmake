# The layers of the game and who may include whom: the one table both the libraries' links
# (CMakeLists.txt) and the include check (cmake/CheckLayers.cmake) read. One folder, one layer:
# every row names folders only.
#
# glowtile_layer(NAME PATHS folder/ ... [USES ...])
#   PATHS  the folders the layer owns, relative to src/, each with everything under it but the
#          sub-folders that are layers of their own. A file belongs to the first layer, in the
#          order below, with a folder that holds it, so a sub-folder's row comes before its parent's.
#   USES   the layers (or groups) its files may include, besides their own and the standard
#          library. Not transitive: flow may include view but not the pools (view_pools) that
#          view itself includes. The library of the layer links exactly these.
# glowtile_layer_group(NAME LAYERS ...) names a set of layers; a group in USES stands for all of
#          them, and glowtile_NAME is a library that links them all.
# Each layer is the library glowtile_<NAME>, except app, which is the executable glowtile.

set(GLOWTILE_LAYERS "")
set(GLOWTILE_LAYER_GROUPS "")
macro(glowtile_layer name)
  cmake_parse_arguments(GLOWTILE_LAYER_ARG "" "" "PATHS;USES" ${ARGN})
  foreach(path IN LISTS GLOWTILE_LAYER_ARG_PATHS)
    if(NOT path MATCHES "/$")
      message(FATAL_ERROR "Layer ${name}: \"${path}\" is no folder; a layer owns folders (\"folder/\")")
    endif()
  endforeach()
  set(GLOWTILE_LAYER_${name}_USES "")
  foreach(used IN LISTS GLOWTILE_LAYER_ARG_USES)
    if(used IN_LIST GLOWTILE_LAYER_GROUPS)
      list(APPEND GLOWTILE_LAYER_${name}_USES ${GLOWTILE_GROUP_${used}})
    elseif(used IN_LIST GLOWTILE_LAYERS)
      list(APPEND GLOWTILE_LAYER_${name}_USES ${used})
    else()
      message(FATAL_ERROR "Layer ${name} uses ${used}, which is no layer or group above it in the table")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES GLOWTILE_LAYER_${name}_USES)
  list(APPEND GLOWTILE_LAYERS ${name})
  set(GLOWTILE_LAYER_${name}_PATHS ${GLOWTILE_LAYER_ARG_PATHS})
endmacro()
macro(glowtile_layer_group name)
  cmake_parse_arguments(GLOWTILE_GROUP_ARG "" "" "LAYERS" ${ARGN})
  list(APPEND GLOWTILE_LAYER_GROUPS ${name})
  set(GLOWTILE_GROUP_${name} ${GLOWTILE_GROUP_ARG_LAYERS})
endmacro()

# The pure model: the generators, the board's value types, the board, the spawners, and the rules
# of a whole game over them.
glowtile_layer(engine_base PATHS engine/base/)
glowtile_layer(random PATHS random/ USES engine_base)
glowtile_layer(board_types PATHS board/types/ USES random)
glowtile_layer(board PATHS board/ USES board_types random)
glowtile_layer(generation PATHS generation/ USES board board_types random)
glowtile_layer(rules PATHS rules/ USES generation board board_types random)

# The leaderboard server's Redis client: routing over one Redis or a Redis Cluster. It knows
# nothing of the game.
glowtile_layer(redis PATHS redis/)

# The engine: the world of objects and time at the bottom, a server a folder over it, and the
# engine that makes and steps them on top. It knows nothing of the game.
glowtile_layer(engine_core PATHS engine/core/ USES engine_base)
glowtile_layer(engine_storage PATHS engine/storage/ USES engine_core engine_base)
glowtile_layer(engine_audio PATHS engine/audio/ USES engine_core engine_base)
glowtile_layer(engine_render PATHS engine/render/ USES engine_core engine_base)
glowtile_layer(engine_input PATHS engine/input/ USES engine_render engine_core engine_base)
glowtile_layer(engine_animation PATHS engine/animation/ USES engine_render engine_core engine_base)
glowtile_layer(engine_runtime PATHS engine/runtime/
  USES engine_animation engine_input engine_render engine_audio engine_storage engine_core engine_base)
glowtile_layer_group(engine LAYERS engine_runtime engine_animation engine_input engine_render engine_audio
                     engine_storage engine_core engine_base)
glowtile_layer(platform_headless PATHS platform/headless/ USES engine)
glowtile_layer(platform_sdl PATHS platform/sdl/ USES engine)
glowtile_layer(sdk_ads PATHS sdk/ads/ USES engine)
glowtile_layer(sdk_games PATHS sdk/games/ USES engine_storage engine_core engine_base)
# The online games service, speaking to glowtile-server over HTTP (never in a page).
glowtile_layer(sdk_online PATHS sdk/online/ USES sdk_games engine_storage engine_core engine_base)

# The game's subsystems, each over what it needs.
glowtile_layer_group(model LAYERS rules generation board board_types random)
# A game's record as a file: JSON over the rules' record.
glowtile_layer(records PATHS records/ USES rules generation board board_types random)
glowtile_layer(common PATHS common/ USES engine)
glowtile_layer(persistence PATHS persistence/ USES common engine)
glowtile_layer(audio PATHS audio/ USES persistence common engine)
glowtile_layer(bus PATHS bus/ USES common engine)
glowtile_layer(interpolation PATHS interpolation/ USES bus audio engine)
glowtile_layer(view_pools PATHS view/pools/ USES common engine board_types)
glowtile_layer(view PATHS view/ USES view_pools interpolation bus audio persistence common engine model)
glowtile_layer(flow PATHS flow/ USES view bus audio engine model)
glowtile_layer(scoring PATHS scoring/ USES interpolation bus audio persistence common engine rules)
glowtile_layer(framework PATHS framework/ USES audio common engine)
glowtile_layer(services PATHS services/ USES sdk_ads sdk_games framework bus persistence common engine)
glowtile_layer_group(subsystems LAYERS services framework scoring flow view view_pools interpolation bus audio
                     persistence common sdk_ads sdk_games)
# Scenes and content choose no back end: only app and the tests do.
glowtile_layer(scenes PATHS scenes/ USES records subsystems engine model)

# What an editor would have made: the art, the sounds, and the scene data that puts them together.
glowtile_layer(content_art PATHS content/art/ USES engine board board_types)
glowtile_layer(content_sound PATHS content/sound/ USES audio engine)
glowtile_layer(content PATHS content/scenes/ USES content_art content_sound scenes subsystems engine model)

# glowtile-server, the online leaderboard: HTTP over the Redis client, replaying posted games
# with the rules.
glowtile_layer(server PATHS server/ USES redis records model)

glowtile_layer(app PATHS app/
  USES records content content_art content_sound scenes subsystems sdk_online platform_headless platform_sdl engine
       model)

# The layer of a path relative to src/ ("board/Board.h"), or an empty string for none.
function(glowtile_layer_of path out)
  foreach(layer IN LISTS GLOWTILE_LAYERS)
    foreach(folder IN LISTS GLOWTILE_LAYER_${layer}_PATHS)
      string(LENGTH "${folder}" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL folder)
        set(${out} ${layer} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# May a file of layer `from` include a file of layer `to`?
function(glowtile_layer_allows from to out)
  if(to STREQUAL from OR to IN_LIST GLOWTILE_LAYER_${from}_USES)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
