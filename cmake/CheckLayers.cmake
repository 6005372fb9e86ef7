# Fails when a source file includes a header from a layer it may not use.
# Run as: cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
# Linking already stops calls across the arrows; this also catches header-only use.
#
# A file belongs to the layer with the longest matching folder, so a subfolder without a
# line of its own (content/hunt) may use what its parent may. Every .h and .cpp below the
# layered folders must belong to some layer: a new folder under platform/ needs its line.

set(allowed_platform_core "platform/core")
set(allowed_platform_prefs "platform/core;platform/prefs")
set(allowed_platform_input "platform/core;platform/input")
set(allowed_platform_physics "platform/core;platform/physics")
set(allowed_platform_anim "platform/core;platform/anim")
set(allowed_platform_audio "platform/core;platform/audio")
set(allowed_platform_render "platform/core;platform/physics;platform/render")
set(allowed_platform_ui "platform/core;platform/input;platform/render;platform/ui")
set(allowed_platform_terrain "platform/core;platform/physics;platform/render;platform/terrain")
set(allowed_platform_services "platform/core;platform/services")
set(allowed_platform_ads "platform/core;platform/render;platform/ui;platform/services;platform/ads")
set(allowed_platform_touch "platform/core;platform/input;platform/render;platform/ui;platform/touch")
set(allowed_platform_sniperkit "platform/core;platform/physics;platform/render;platform/audio;platform/sniperkit")
set(allowed_platform_minimap "platform/core;platform/render;platform/ui;platform/minimap")
set(allowed_platform_gl "platform/core;platform/render;platform/gl")
set(allowed_platform_window "platform/core;platform/input;platform/render;platform/audio;platform/gl;platform/window")
# What a game subsystem may reach of the engine: everything but the device layers (gl, window).
set(engine_for_games platform/core platform/prefs platform/input platform/physics platform/anim platform/audio
    platform/render platform/ui platform/terrain platform/services platform/ads platform/touch platform/sniperkit
    platform/minimap)
set(allowed_catalog "catalog")
set(allowed_terrain "${engine_for_games};catalog;terrain")
set(allowed_frontend "${engine_for_games};catalog;frontend")
set(allowed_infantry "${engine_for_games};catalog;infantry")
set(allowed_firearms "${engine_for_games};catalog;infantry;firearms")
set(allowed_hunt "${engine_for_games};catalog;frontend;infantry;hunt")
set(allowed_content "platform;catalog;terrain;frontend;infantry;firearms;hunt;content")

set(layers platform/core platform/prefs platform/input platform/physics platform/anim platform/audio
    platform/render platform/ui platform/terrain platform/services platform/ads platform/touch platform/sniperkit
    platform/minimap platform/gl platform/window catalog terrain frontend infantry firearms hunt content)
# Folders whose every file belongs to a layer.
set(layered_folders platform catalog terrain frontend infantry firearms hunt content)
# Folders of our own that an include may name.
set(top_folders platform catalog terrain frontend infantry firearms hunt content app tests bench)

# True when `path` is `folder` itself or lies below it.
function(in_folder path folder out)
  string(FIND "${path}/" "${folder}/" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
foreach(top ${layered_folders})
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.cpp")
  foreach(rel ${files})
    # The layer with the longest folder that holds the file.
    set(layer "")
    set(best 0)
    foreach(candidate ${layers})
      in_folder("${rel}" "${candidate}" inside)
      string(LENGTH "${candidate}" n)
      if(inside AND n GREATER best)
        set(layer "${candidate}")
        set(best ${n})
      endif()
    endforeach()
    if(layer STREQUAL "")
      list(APPEND violations "${rel} lies in no layer (give its folder a line in cmake/CheckLayers.cmake)")
      continue()
    endif()
    string(REPLACE "/" "_" key "${layer}")
    set(allowed "${allowed_${key}}")
    file(STRINGS "${SOURCE_DIR}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" path "${line}")
      string(REGEX MATCH "^[^/]+" top_of_path "${path}")
      list(FIND top_folders "${top_of_path}" is_ours)
      if(is_ours EQUAL -1)
        continue()
      endif()
      set(ok FALSE)
      foreach(prefix ${allowed})
        in_folder("${path}" "${prefix}" inside)
        if(inside)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND violations "${rel} (layer ${layer}) includes ${path}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes across the layer arrows:\n  ${text}")
endif()
message(STATUS "layering: every include follows the arrows")
