# The browser build's end-to-end test: Debian's Chromium plays the served page by touch at two
# phone shapes and a tablet's. ./tangloom test builds the browser version (build/web/game/site)
# and the test's node modules (build/web/test-node) before the suite runs; run by hand without
# them, the test is skipped unless TANGLOOM_WEB_REQUIRED is set.
set(TANGLOOM_WEB_SITE ${CMAKE_SOURCE_DIR}/build/web/game/site CACHE PATH
    "The browser build's site the browser test serves")
set(TANGLOOM_WEB_TEST_MODULES ${CMAKE_SOURCE_DIR}/build/web/test-node/node_modules CACHE PATH
    "The browser test's node modules")
add_test(NAME WebBrowser.PlaysByTouchAndKeepsProgress
         COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${TANGLOOM_WEB_TEST_MODULES}
                 node ${CMAKE_CURRENT_LIST_DIR}/browser_test.js --site ${TANGLOOM_WEB_SITE}
                 --out ${CMAKE_BINARY_DIR}/web-shots)
# The longest test of the suite: a high cost makes ctest start it first, beside the others.
set_tests_properties(WebBrowser.PlaysByTouchAndKeepsProgress PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 400 COST 10000)
