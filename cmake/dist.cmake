# dist: the archive a Windows user takes, vantrel-x64.zip or vantrel-x86.zip after the
# bitness of this build, holding the program, its command-line companion and the first-use text.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VANTREL_DIST_ARCH x64)
else()
  set(VANTREL_DIST_ARCH x86)
endif()
set(VANTREL_DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist CACHE PATH "Where dist puts the archive")
set(VANTREL_DIST_ZIP ${VANTREL_DIST_DIR}/vantrel-${VANTREL_DIST_ARCH}.zip)

add_custom_target(dist
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/make_zip.py ${VANTREL_DIST_ZIP} Vantrel
          $<TARGET_FILE:vantrel> $<TARGET_FILE:vantrelctl> ${PROJECT_SOURCE_DIR}/docs/FIRST-USE.txt
  DEPENDS vantrel vantrelctl ${PROJECT_SOURCE_DIR}/docs/FIRST-USE.txt ${PROJECT_SOURCE_DIR}/scripts/make_zip.py
  COMMENT "Packing ${VANTREL_DIST_ZIP}"
  VERBATIM)
