# Stages the web site: the page (web/index.html with its stylesheet, its scripts, the program's
# JavaScript and the first picture sheet put inside it by inline_page.mjs), the program's .wasm,
# the pictures of data/art packed into two sheets (scripts/pack-atlas: WebP, and PNG for a browser
# without WebP), data/sounds, and a list of the assets with a version made of their contents, so
# the service worker caches exactly this build. Then every file that compresses gets a .br and a
# .gz beside it (precompress.mjs) for the server.
# Run as: cmake -DSOURCE_DIR=<repo> -DSITE_DIR=<build>/site -DPROGRAM_DIR=<where tessaly.js and
#               tessaly.wasm are linked> -DATLAS_DIR=<build folder for the sheets>
#               -DPYTHON=<python3 with Pillow> -DNODE=<node> -P stage_site.cmake

# The page's own files that travel inside index.html: the site does not hold them.
set(inlined page.css assets.js load.js store.js page.js)

file(MAKE_DIRECTORY ${SITE_DIR}/art ${SITE_DIR}/sounds ${SITE_DIR}/icons)
file(GLOB page_files ${SOURCE_DIR}/web/*.js ${SOURCE_DIR}/web/*.css
     ${SOURCE_DIR}/web/*.webmanifest)
file(COPY ${page_files} DESTINATION ${SITE_DIR})
file(COPY ${PROGRAM_DIR}/tessaly.wasm DESTINATION ${SITE_DIR})
file(GLOB icons ${SOURCE_DIR}/web/icons/*.png)
if(icons)
  file(COPY ${icons} DESTINATION ${SITE_DIR}/icons)
endif()
file(GLOB art RELATIVE ${SOURCE_DIR}/data/art ${SOURCE_DIR}/data/art/*.png)
file(GLOB sounds RELATIVE ${SOURCE_DIR}/data/sounds ${SOURCE_DIR}/data/sounds/*.mp3)
# Files of earlier builds that are gone from data/ (or that the sheets or the page replaced) must
# not linger.
file(GLOB old_art ${SITE_DIR}/art/*)
list(FILTER old_art EXCLUDE REGEX "/art/atlas(-[a-z]+)?\\.(png|webp)$")
file(GLOB old_sounds ${SITE_DIR}/sounds/*)
if(old_art OR old_sounds)
  file(REMOVE ${old_art} ${old_sounds})
endif()
file(REMOVE ${SITE_DIR}/tessaly.js)

# The pictures the first screen (the game with its first piece on offer, the best score's badge
# with its crown, the undo control and the first hint's bubble) draws: they come in the first sheet, which travels inside the page; the
# other sheet is fetched after the first frame. The browser test checks that the first frame drew
# nothing of the second.
set(first_pictures background board tile box piece1 piece2 piece3 icon_settings icon_trash
    icon_video powerup_Bomb icon_undo panel icon_crown)
string(REPLACE ";" "," first_pictures "${first_pictures}")
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/pack-atlas ${SOURCE_DIR}/data/art
                        ${ATLAS_DIR} ${first_pictures}
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "The pictures could not be packed into art/atlas (scripts/pack-atlas)")
endif()
file(READ ${ATLAS_DIR}/atlas.json atlas_json)
# The first sheet's PNG stays a file, for a browser that cannot decode the WebP in the page. The
# themes' sheets (atlas-dark, atlas-contrast) are fetched when the game is drawn in their theme.
file(GLOB later_sheets ${ATLAS_DIR}/atlas-*.webp ${ATLAS_DIR}/atlas-*.png)
file(COPY ${ATLAS_DIR}/atlas.png ${later_sheets} DESTINATION ${SITE_DIR}/art)
# Sheets of themes no longer in data/art go.
file(GLOB site_sheets ${SITE_DIR}/art/atlas-*)
foreach(f ${site_sheets})
  get_filename_component(n ${f} NAME)
  if(NOT EXISTS ${ATLAS_DIR}/${n})
    file(REMOVE ${f})
  endif()
endforeach()

set(names_art "")
set(names_sounds "")
set(files "")
foreach(f ${art})
  string(REGEX REPLACE "\\.png$" "" n ${f})
  string(APPEND names_art "\"${n}\",")
endforeach()
# The offline copy holds the second sheet as the browser takes it (WebP; PNG only where WebP
# fails); the first is in the page.
list(APPEND files art/atlas-more.webp)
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
# The tab's icon is kept (1 KB; offline, the browser's fetch of it would fail with an error line);
# the install icons are not: the browser fetches them itself when it installs the game. The page
# is kept once, as "./" (the service worker answers index.html with it).
if(EXISTS ${SITE_DIR}/icons/icon-32.png)
  list(APPEND files icons/icon-32.png)
endif()
# The mirror for screen readers (web/mirror.js) is fetched after the first frame, and so are the
# other languages' words of the board and the moves (split_texts.cmake).
list(APPEND files manifest.webmanifest tessaly.wasm mirror.js)
file(REMOVE_RECURSE ${SITE_DIR}/i18n)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR}/data/i18n
                        -DSITE_TEXTS=${SITE_DIR}/i18n
                        -P ${CMAKE_CURRENT_LIST_DIR}/split_texts.cmake
                RESULT_VARIABLE split)
if(NOT split EQUAL 0)
  message(FATAL_ERROR "The texts could not be split (split_texts.cmake)")
endif()
file(GLOB words RELATIVE ${SITE_DIR} ${SITE_DIR}/i18n/*.txt)
list(APPEND files ${words})

# The version: a digest of everything the page is made of and loads.
set(inputs ${SOURCE_DIR}/web/index.html ${PROGRAM_DIR}/tessaly.js ${ATLAS_DIR}/atlas.webp
    ${ATLAS_DIR}/atlas.png ${SITE_DIR}/art/atlas-more.png)
foreach(f ${inlined})
  if(NOT f STREQUAL "assets.js")
    list(APPEND inputs ${SITE_DIR}/${f})
  endif()
endforeach()
foreach(f ${files})
  list(APPEND inputs ${SITE_DIR}/${f})
endforeach()
set(all "")
foreach(f ${inputs})
  if(EXISTS ${f})
    file(SHA256 ${f} h)
    get_filename_component(name ${f} NAME)
    string(APPEND all "${name}:${h}\n")
  endif()
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)

# The page's own texts (the loading line, the no-WebAssembly message, the notice shown while
# another tab plays), in every language of the game, from the game's text files.
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/page_texts.mjs ${SOURCE_DIR}/data/i18n
                        TxtOpenElsewhere BtnPlayHere TxtLoading TxtNoWebAssembly
                OUTPUT_VARIABLE texts_json RESULT_VARIABLE texts_made)
if(NOT texts_made EQUAL 0)
  message(FATAL_ERROR "The page's texts could not be read from data/i18n (page_texts.mjs)")
endif()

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
     "  texts: ${texts_json},\n"
     "  files: [\"./\", \"assets.js\", ${list_js}]\n"
     "};\n")

# The page, with its own files, the program's JavaScript and the first sheet inside it; the site
# keeps assets.js (the service worker reads it) and none of the others.
set(inline_args "")
foreach(f ${inlined})
  list(APPEND inline_args --file ${f}=${SITE_DIR}/${f})
endforeach()
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/inline_page.mjs
                        ${SOURCE_DIR}/web/index.html ${SITE_DIR}/index.html ${inline_args}
                        --file tessaly.js=${PROGRAM_DIR}/tessaly.js
                        --first-sheet ${ATLAS_DIR}/atlas.webp
                RESULT_VARIABLE made_page)
if(NOT made_page EQUAL 0)
  message(FATAL_ERROR "The page could not be made (inline_page.mjs)")
endif()
foreach(f ${inlined})
  if(NOT f STREQUAL "assets.js")
    file(REMOVE ${SITE_DIR}/${f})
  endif()
endforeach()

execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/precompress.mjs ${SITE_DIR}
                RESULT_VARIABLE compressed)
if(NOT compressed EQUAL 0)
  message(FATAL_ERROR "The site's files could not be compressed (precompress.mjs)")
endif()
