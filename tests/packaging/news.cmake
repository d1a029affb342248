# cmake -DSOURCE_DIR=... -P news.cmake: NEWS's newest entry is the release CMakeLists.txt
# builds (its version and date), and the entries go from the newest to the oldest, each
# version below the one before it and dated no later.
include(${SOURCE_DIR}/cmake/News.cmake)
file(READ ${SOURCE_DIR}/CMakeLists.txt project_text)
if(NOT project_text MATCHES "project\\(Tardimancer VERSION ([0-9.]+)")
  message(FATAL_ERROR "CMakeLists.txt names no project version")
endif()
set(version ${CMAKE_MATCH_1})
if(NOT project_text MATCHES "set\\(TARDIMANCER_RELEASE_DATE ([0-9-]+)\\)")
  message(FATAL_ERROR "CMakeLists.txt names no release date")
endif()
set(date ${CMAKE_MATCH_1})

tardimancer_read_news(${SOURCE_DIR}/NEWS news)
if(NOT news_0_VERSION STREQUAL version OR NOT news_0_DATE STREQUAL date)
  message(FATAL_ERROR "NEWS begins with ${news_0_VERSION} of ${news_0_DATE}; CMakeLists.txt "
    "builds ${version} of ${date}: give the release its entry, or move the version and date")
endif()
math(EXPR last "${news_COUNT} - 1")
foreach(i RANGE 1 ${last})
  math(EXPR newer "${i} - 1")
  if(NOT news_${i}_VERSION VERSION_LESS news_${newer}_VERSION OR
     news_${i}_DATE STRGREATER news_${newer}_DATE)
    message(FATAL_ERROR "NEWS: ${news_${i}_VERSION} of ${news_${i}_DATE} comes after "
      "${news_${newer}_VERSION} of ${news_${newer}_DATE}: the newest entry goes first")
  endif()
endforeach()
