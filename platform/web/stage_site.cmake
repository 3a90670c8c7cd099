# Stages the web site: the page files of web/, data/art and data/sounds, and a list of the
# assets with a version made of their contents, so the service worker caches exactly this build.
# Run as: cmake -DSOURCE_DIR=<repo> -DSITE_DIR=<build>/site -P stage_site.cmake

file(MAKE_DIRECTORY ${SITE_DIR}/art ${SITE_DIR}/sounds ${SITE_DIR}/icons)
file(GLOB page_files ${SOURCE_DIR}/web/*.html ${SOURCE_DIR}/web/*.js ${SOURCE_DIR}/web/*.css
     ${SOURCE_DIR}/web/*.webmanifest)
file(COPY ${page_files} DESTINATION ${SITE_DIR})
file(GLOB icons ${SOURCE_DIR}/web/icons/*.png)
if(icons)
  file(COPY ${icons} DESTINATION ${SITE_DIR}/icons)
endif()
file(GLOB art RELATIVE ${SOURCE_DIR}/data/art ${SOURCE_DIR}/data/art/*.png)
file(GLOB sounds RELATIVE ${SOURCE_DIR}/data/sounds ${SOURCE_DIR}/data/sounds/*.wav)
# Files of earlier builds that are gone from data/ must not linger in the site.
file(GLOB old_art ${SITE_DIR}/art/*.png)
file(GLOB old_sounds ${SITE_DIR}/sounds/*.wav)
if(old_art OR old_sounds)
  file(REMOVE ${old_art} ${old_sounds})
endif()

set(names_art "")
set(names_sounds "")
set(files "")
foreach(f ${art})
  file(COPY ${SOURCE_DIR}/data/art/${f} DESTINATION ${SITE_DIR}/art)
  string(REGEX REPLACE "\\.png$" "" n ${f})
  string(APPEND names_art "\"${n}\",")
  list(APPEND files art/${f})
endforeach()
foreach(f ${sounds})
  file(COPY ${SOURCE_DIR}/data/sounds/${f} DESTINATION ${SITE_DIR}/sounds)
  string(REGEX REPLACE "\\.wav$" "" n ${f})
  string(APPEND names_sounds "\"${n}\",")
  list(APPEND files sounds/${f})
endforeach()
set(has_slices false)
if(EXISTS ${SOURCE_DIR}/data/art/slices.txt)
  file(COPY ${SOURCE_DIR}/data/art/slices.txt DESTINATION ${SITE_DIR}/art)
  list(APPEND files art/slices.txt)
  set(has_slices true)
endif()
file(GLOB site_icons RELATIVE ${SITE_DIR} ${SITE_DIR}/icons/*.png)
list(APPEND files index.html page.js page.css manifest.webmanifest tessaly.js tessaly.wasm
     ${site_icons})

# The version: a digest of every file the page needs.
set(all "")
foreach(f ${files})
  if(EXISTS ${SITE_DIR}/${f})
    file(SHA256 ${SITE_DIR}/${f} h)
    string(APPEND all "${f}:${h}\n")
  endif()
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
     "  files: [\"./\", \"assets.js\", ${list_js}]\n"
     "};\n")
