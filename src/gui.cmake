# The desktop program `ilvane` (the GTK shell: tray, monitors, single instance, and the
# application library) and its view host `ilvane-view` (the windows with their web views
# and the embedded pages). Only the host links WebKitGTK. Included by src/CMakeLists.txt
# when ILVANE_GUI is on.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(APPINDICATOR REQUIRED IMPORTED_TARGET ayatana-appindicator3-0.1)

set(ILVANE_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
if(NOT EXISTS ${ILVANE_UI_DIR}/node_modules/vite)
  message(FATAL_ERROR "The page build's npm packages are missing: run scripts/setup (it runs npm ci in ui/).")
endif()
find_program(NODE_EXECUTABLE node REQUIRED)

# Pages: type-check, then Vite into the build folder (so several build folders never
# share one output), then pack them for embedding.
file(GLOB_RECURSE ILVANE_UI_SOURCES CONFIGURE_DEPENDS
  ${ILVANE_UI_DIR}/src/*
  ${ILVANE_UI_DIR}/*.html
  ${ILVANE_UI_DIR}/public/*
  ${ILVANE_UI_DIR}/pictures/webp/*
  ${ILVANE_UI_DIR}/pictures/src/*.svg)
set(ILVANE_UI_DIST ${CMAKE_CURRENT_BINARY_DIR}/ui-dist)
set(ILVANE_ASSETS_DIR ${CMAKE_CURRENT_BINARY_DIR}/assets)
add_custom_command(
  OUTPUT ${ILVANE_ASSETS_DIR}/stamp
  BYPRODUCTS ${ILVANE_ASSETS_DIR}/assets.S ${ILVANE_ASSETS_DIR}/assets_table.cpp ${ILVANE_ASSETS_DIR}/assets.bin
  COMMAND ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/node_modules/typescript/bin/tsc --noEmit -p ${ILVANE_UI_DIR}
  # The settings page offers to copy the feedback address the program writes to.
  COMMAND ${CMAKE_COMMAND} -E env VITE_FEEDBACK_ADDRESS=${ILVANE_FEEDBACK_ADDRESS}
          ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/node_modules/vite/bin/vite.js build --logLevel warn
          --outDir ${ILVANE_UI_DIST} --emptyOutDir
  COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/pack-assets.mjs ${ILVANE_UI_DIST} ${ILVANE_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ILVANE_ASSETS_DIR}/stamp
  WORKING_DIRECTORY ${ILVANE_UI_DIR}
  DEPENDS ${ILVANE_UI_SOURCES} ${ILVANE_UI_DIR}/package-lock.json ${ILVANE_UI_DIR}/vite.config.ts
          ${ILVANE_UI_DIR}/tsconfig.json ${PROJECT_SOURCE_DIR}/tools/pack-assets.mjs
  COMMENT "Building and packing the pages"
  VERBATIM)
add_custom_target(ilvane_pages DEPENDS ${ILVANE_ASSETS_DIR}/stamp)

# The page tests, their helpers and the tool configurations are type-checked too, beside
# the pages themselves (with Node's types, which the pages must not see): a test's record
# that the program could never send fails the build.
file(GLOB_RECURSE ILVANE_UI_TEST_SOURCES CONFIGURE_DEPENDS ${ILVANE_UI_DIR}/tests/*.ts ${ILVANE_UI_DIR}/tests/*.tsx)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ui-types.stamp
  COMMAND ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/node_modules/typescript/bin/tsc --noEmit -p ${ILVANE_UI_DIR}/tsconfig.tests.json
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/ui-types.stamp
  WORKING_DIRECTORY ${ILVANE_UI_DIR}
  DEPENDS ${ILVANE_UI_SOURCES} ${ILVANE_UI_TEST_SOURCES} ${ILVANE_UI_DIR}/package-lock.json
          ${ILVANE_UI_DIR}/tsconfig.json ${ILVANE_UI_DIR}/tsconfig.tests.json
          ${ILVANE_UI_DIR}/vite.config.ts ${ILVANE_UI_DIR}/vitest.config.ts ${ILVANE_UI_DIR}/vitest.e2e.config.ts
  COMMENT "Type-checking the page tests"
  VERBATIM)
add_custom_target(ilvane_ui_types ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/ui-types.stamp)
set_source_files_properties(${ILVANE_ASSETS_DIR}/assets.S ${ILVANE_ASSETS_DIR}/assets_table.cpp PROPERTIES GENERATED TRUE)
# The assembler does not see the .incbin dependency by itself.
set_source_files_properties(${ILVANE_ASSETS_DIR}/assets.S PROPERTIES OBJECT_DEPENDS ${ILVANE_ASSETS_DIR}/stamp)

file(GLOB ILVANE_GTK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/gtk/*.cpp)
add_executable(ilvane ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp ${ILVANE_GTK_SOURCES})
target_link_libraries(ilvane PRIVATE ilvane_app PkgConfig::GTK3 PkgConfig::APPINDICATOR)
# The program finds its host beside it: both land in this folder.
add_dependencies(ilvane ilvane-view)

file(GLOB ILVANE_VIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/view/*.cpp)
add_executable(ilvane-view
  ${CMAKE_CURRENT_SOURCE_DIR}/view_main.cpp
  ${ILVANE_VIEW_SOURCES}
  ${ILVANE_ASSETS_DIR}/assets.S
  ${ILVANE_ASSETS_DIR}/assets_table.cpp)
add_dependencies(ilvane-view ilvane_pages)
target_include_directories(ilvane-view PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ilvane-view PRIVATE ilvane_channel ilvane_config PkgConfig::GTK3 PkgConfig::WEBKIT)

# GUI tests: the real program under a private X server and session bus. Labelled `gui`
# so the sanitizer pass (-L unit) leaves them out.
if(ILVANE_TESTS)
  add_test(NAME gui_smoke
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/run-smoke.sh $<TARGET_FILE:ilvane> ${CMAKE_CURRENT_BINARY_DIR}/gui-smoke)
  set_tests_properties(gui_smoke PROPERTIES LABELS "gui" TIMEOUT 180 RUN_SERIAL TRUE)
endif()

# The program on a private desktop: start-up, single instance, tray menu over D-Bus,
# clean and unclean ends.
if(ILVANE_TESTS)
  add_test(NAME gui_desktop
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/run-desktop.sh $<TARGET_FILE:ilvane>)
  set_tests_properties(gui_desktop PROPERTIES LABELS "gui" TIMEOUT 600 RUN_SERIAL TRUE)
endif()

# Page logic and components (Vitest). Labelled `ui` so the sanitizer pass leaves it out.
if(ILVANE_TESTS)
  add_test(NAME ui_unit
    COMMAND ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/node_modules/vitest/vitest.mjs run --root ${ILVANE_UI_DIR}
    WORKING_DIRECTORY ${ILVANE_UI_DIR})
  set_tests_properties(ui_unit PROPERTIES LABELS "ui" TIMEOUT 300)
endif()

# The pages' lint: the rules of hooks and imports down the pages' layers (ui/eslint.config.js).
if(ILVANE_TESTS)
  add_test(NAME ui_lint
    COMMAND ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/node_modules/eslint/bin/eslint.js src
    WORKING_DIRECTORY ${ILVANE_UI_DIR})
  set_tests_properties(ui_lint PROPERTIES LABELS "ui" TIMEOUT 300)
endif()

# Names the pages' modules export that no other file imports (ui/check-exports.mjs).
if(ILVANE_TESTS)
  add_test(NAME ui_exports
    COMMAND ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/check-exports.mjs
    WORKING_DIRECTORY ${ILVANE_UI_DIR})
  set_tests_properties(ui_exports PROPERTIES LABELS "ui" TIMEOUT 300)
endif()

# Page behaviour in Chromium with the real native side (the driver) behind the bridge.
# Screenshots land in ui-shots/.
if(ILVANE_TESTS)
  add_test(NAME ui_e2e
    COMMAND ${NODE_EXECUTABLE} ${ILVANE_UI_DIR}/node_modules/vitest/vitest.mjs run
            --config ${ILVANE_UI_DIR}/vitest.e2e.config.ts --root ${ILVANE_UI_DIR}
    WORKING_DIRECTORY ${ILVANE_UI_DIR})
  set_tests_properties(ui_e2e PROPERTIES LABELS "ui" TIMEOUT 1800
    ENVIRONMENT "ILVANE_DISPATCH=$<TARGET_FILE:ilvane-dispatch>;ILVANE_UI_DIST=${ILVANE_UI_DIST};ILVANE_UI_SHOTS=${PROJECT_BINARY_DIR}/ui-shots")
endif()
