# Writes the site's service worker (SITE_DIR/sw.js) from TEMPLATE: the list of the site's files
# and a version that is a digest of their contents, so that any change of the site is a new
# version for the browsers that keep it offline. Run as cmake -DSITE_DIR=... -DTEMPLATE=... -P.
file(GLOB_RECURSE files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(names "\"./\"")
foreach(f ${files})
  file(SHA256 ${SITE_DIR}/${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  string(APPEND names ", \"${f}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${names})
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
