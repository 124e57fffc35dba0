# The browser build's end-to-end test: Debian's Chromium plays the served page by touch at two
# phone shapes and a tablet's. ./tangloom test builds the browser version (build/web/game/site)
# and the test's node modules (build/web/test-node) before the suite runs; run by hand without
# them, the test is skipped unless TANGLOOM_WEB_REQUIRED is set.
set(TANGLOOM_WEB_SITE ${CMAKE_SOURCE_DIR}/build/web/game/site CACHE PATH
    "The browser build's site the browser test serves")
set(TANGLOOM_WEB_TEST_MODULES ${CMAKE_SOURCE_DIR}/build/web/test-node/node_modules CACHE PATH
    "The browser test's node modules")
set(TANGLOOM_WEB_GAME_JS ${CMAKE_SOURCE_DIR}/build/web/game/host/web/tangloom.js CACHE FILEPATH
    "The browser build's game, which the browser test packs a changed site with")
# The site is packed from this tree's assets (./tangloom test); the test packs it again from a
# copy with one file changed, as a new build would be.
add_test(NAME WebBrowser.PlaysByTouchAndKeepsProgress
         COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${TANGLOOM_WEB_TEST_MODULES}
                 node ${CMAKE_CURRENT_LIST_DIR}/browser_test.js --site ${TANGLOOM_WEB_SITE}
                 --out ${CMAKE_BINARY_DIR}/web-shots --assets ${TANGLOOM_ASSET_DIR}
                 --game-js ${TANGLOOM_WEB_GAME_JS})
# The longest test of the suite: a high cost makes ctest start it first, beside the others.
set_tests_properties(WebBrowser.PlaysByTouchAndKeepsProgress PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 600 COST 10000)

# The site's server: it binds before it says where it serves (a port in use is a clear error),
# and sends what lets a browser keep the site (hashed names for good, the page revalidated).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME WebServer.BindsFirstAndSendsCacheHeaders
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/serve_test.py)
  # How the packer splits the asset tree into the bundles the page streams.
  add_test(NAME WebSite.SplitsTheAssetsByTheGamesList
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_site_test.py)
  # What the browser's package stores in smaller formats (JPEG backgrounds, Ogg Vorbis music).
  add_test(NAME WebSite.StoresBackgroundsAsJpegAndMusicAsVorbis
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/web_assets_test.py)
endif()
