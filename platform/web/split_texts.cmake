# The game's texts for the browser: the program carries each language's file but for its words of
# the board and the moves (the keys Say... and Name..., which only the screen reader's mirror and
# the announcements use), which the page fetches apart (i18n/<Language>.txt of the site), the
# start language's with the program and the others after the first frame; English, the fallback,
# stays whole. The game puts the words back at the end of each file before it reads the file
# (app/web/web_main.cpp), so every language still has every key. The program's copies leave each
# comment and each line taken out as an empty line, so that a line named in an error line is
# still the line of the file in data/i18n (the words put back follow the file's last line).
# Run as: cmake -DSOURCE_DIR=<data/i18n> [-DPROGRAM_TEXTS=<folder the program embeds>]
#               [-DSITE_TEXTS=<the site's i18n folder>] -P split_texts.cmake
file(GLOB languages ${SOURCE_DIR}/*.txt)
if(PROGRAM_TEXTS)
  file(MAKE_DIRECTORY ${PROGRAM_TEXTS})
endif()
if(SITE_TEXTS)
  file(MAKE_DIRECTORY ${SITE_TEXTS})
endif()
foreach(file ${languages})
  get_filename_component(name ${file} NAME)
  set(english FALSE)
  if(name STREQUAL "English.txt")
    set(english TRUE)
  endif()
  file(READ ${file} text)
  # Lines one by one, kept as they are (a ';' would split a CMake list: it is escaped first).
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(kept "")
  set(words "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#")
      string(APPEND kept "\n")
    elseif(NOT english AND line MATCHES "^[ \t]*(Say|Name)[A-Za-z0-9_.-]*[ \t]*=")
      string(APPEND words "${line}\n")
      string(APPEND kept "\n")
    else()
      string(APPEND kept "${line}\n")
    endif()
  endforeach()
  if(PROGRAM_TEXTS)
    file(WRITE ${PROGRAM_TEXTS}/${name}.new "${kept}")
    file(COPY_FILE ${PROGRAM_TEXTS}/${name}.new ${PROGRAM_TEXTS}/${name} ONLY_IF_DIFFERENT)
    file(REMOVE ${PROGRAM_TEXTS}/${name}.new)
  endif()
  if(SITE_TEXTS AND NOT english)
    file(WRITE ${SITE_TEXTS}/${name} "${words}")
  endif()
endforeach()
