# Stages the web site: the page files of web/, the pictures of data/art packed into two sheets
# (scripts/pack-atlas: WebP, and PNG for a browser without WebP), data/sounds, and a list of the
# assets with a version made of their contents, so the service worker caches exactly this build.
# Then every file that compresses gets a .br and a .gz beside it (precompress.mjs) for the server.
# Run as: cmake -DSOURCE_DIR=<repo> -DSITE_DIR=<build>/site -DPYTHON=<python3 with Pillow>
#               -DNODE=<node> -P stage_site.cmake

file(MAKE_DIRECTORY ${SITE_DIR}/art ${SITE_DIR}/sounds ${SITE_DIR}/icons)
file(GLOB page_files ${SOURCE_DIR}/web/*.html ${SOURCE_DIR}/web/*.js ${SOURCE_DIR}/web/*.css
     ${SOURCE_DIR}/web/*.webmanifest)
file(COPY ${page_files} DESTINATION ${SITE_DIR})
file(GLOB icons ${SOURCE_DIR}/web/icons/*.png)
if(icons)
  file(COPY ${icons} DESTINATION ${SITE_DIR}/icons)
endif()
file(GLOB art RELATIVE ${SOURCE_DIR}/data/art ${SOURCE_DIR}/data/art/*.png)
file(GLOB sounds RELATIVE ${SOURCE_DIR}/data/sounds ${SOURCE_DIR}/data/sounds/*.mp3)
# Files of earlier builds that are gone from data/ (or that the sheet replaced) must not linger.
file(GLOB old_art ${SITE_DIR}/art/*.png)
list(REMOVE_ITEM old_art ${SITE_DIR}/art/atlas.png ${SITE_DIR}/art/atlas-more.png)
file(GLOB old_sounds ${SITE_DIR}/sounds/*)
if(old_art OR old_sounds)
  file(REMOVE ${old_art} ${old_sounds})
endif()

# The pictures the first screen (the game with its first piece on offer, the undo control and the
# first hint's bubble) draws: they come in the first sheet, which the first frame waits for; the
# other sheet arrives after it. The browser test checks that the first frame drew nothing of the
# second.
set(first_pictures background board tile box piece1 piece2 piece3 icon_settings icon_trash
    icon_video powerup_Bomb icon_undo panel)
string(REPLACE ";" "," first_pictures "${first_pictures}")
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/pack-atlas ${SOURCE_DIR}/data/art
                        ${SITE_DIR}/art ${first_pictures}
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "The pictures could not be packed into art/atlas (scripts/pack-atlas)")
endif()
file(READ ${SITE_DIR}/art/atlas.json atlas_json)

set(names_art "")
set(names_sounds "")
set(files "")
foreach(f ${art})
  string(REGEX REPLACE "\\.png$" "" n ${f})
  string(APPEND names_art "\"${n}\",")
endforeach()
# The offline copy holds the sheets the browser takes (WebP; PNG only where WebP fails).
list(APPEND files art/atlas.webp art/atlas-more.webp)
foreach(f ${sounds})
  file(COPY ${SOURCE_DIR}/data/sounds/${f} DESTINATION ${SITE_DIR}/sounds)
  string(REGEX REPLACE "\\.mp3$" "" n ${f})
  string(APPEND names_sounds "\"${n}\",")
  list(APPEND files sounds/${f})
endforeach()
# The nine-slice borders travel inside assets.js: one request less before the first frame.
set(has_slices false)
set(slices_js "null")
file(REMOVE ${SITE_DIR}/art/slices.txt)
if(EXISTS ${SOURCE_DIR}/data/art/slices.txt)
  file(READ ${SOURCE_DIR}/data/art/slices.txt slices_text)
  string(REPLACE "\\" "\\\\" slices_text "${slices_text}")
  string(REPLACE "\"" "\\\"" slices_text "${slices_text}")
  string(REPLACE "\n" "\\n" slices_text "${slices_text}")
  set(slices_js "\"${slices_text}\"")
  set(has_slices true)
endif()
# The page's icon at the size a tab shows, made from the 192-pixel one (17 KB less to fetch while
# the program downloads).
if(EXISTS ${SITE_DIR}/icons/icon-192.png)
  execute_process(COMMAND ${PYTHON} -c
    "import sys; from PIL import Image; Image.open(sys.argv[1]).resize((32, 32), Image.LANCZOS).save(sys.argv[2], optimize=True)"
    ${SITE_DIR}/icons/icon-192.png ${SITE_DIR}/icons/icon-32.png RESULT_VARIABLE icon_made)
  if(NOT icon_made EQUAL 0)
    message(FATAL_ERROR "icons/icon-32.png could not be made")
  endif()
endif()
# The icons are not kept: the browser fetches them itself (the page's icon, and the install icons
# when it installs the game).
list(APPEND files index.html page.js load.js page.css manifest.webmanifest tessaly.js tessaly.wasm)

# The version: a digest of every file the page needs.
set(all "")
foreach(f ${files})
  if(EXISTS ${SITE_DIR}/${f})
    file(SHA256 ${SITE_DIR}/${f} h)
    string(APPEND all "${f}:${h}\n")
  endif()
endforeach()
foreach(f art/atlas.png art/atlas-more.png)
  file(SHA256 ${SITE_DIR}/${f} h)
  string(APPEND all "${f}:${h}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)

set(list_js "")
foreach(f ${files})
  string(APPEND list_js "\"${f}\",")
endforeach()
string(REGEX REPLACE ",$" "" names_art "${names_art}")
string(REGEX REPLACE ",$" "" names_sounds "${names_sounds}")
string(REGEX REPLACE ",$" "" list_js "${list_js}")
file(WRITE ${SITE_DIR}/assets.js
     "// Made by the build (platform/web/stage_site.cmake); lists what the page loads and caches.\n"
     "self.TESSALY_ASSETS = {\n"
     "  version: \"${version}\",\n"
     "  art: [${names_art}],\n"
     "  sounds: [${names_sounds}],\n"
     "  slices: ${has_slices},\n"
     "  slicesText: ${slices_js},\n"
     "  atlas: ${atlas_json},\n"
     "  files: [\"./\", \"assets.js\", ${list_js}]\n"
     "};\n")

execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/precompress.mjs ${SITE_DIR}
                RESULT_VARIABLE compressed)
if(NOT compressed EQUAL 0)
  message(FATAL_ERROR "The site's files could not be compressed (precompress.mjs)")
endif()
