# The front end's page build: `npm run build` (tsc, then vite build) writes web/dist, behind a
# stamp that depends on the package's source folders named one by one, the generated bindings,
# the page shell, the configs, the manifest and the lock. web/ itself is never globbed:
# node_modules holds tens of thousands of files. scripts/setup installs the packages (npm ci when
# the lock changed).
set(ZUNO_WEB_ROOT ${PROJECT_SOURCE_DIR}/web)
set(ZUNO_WEB_DIST ${ZUNO_WEB_ROOT}/dist)
set(ZUNO_WEB_STAMP ${CMAKE_BINARY_DIR}/web/dist.stamp)
find_program(ZUNO_NPM npm REQUIRED)

# The page's generated bindings (wire types, command methods, events), written by the
# zuno-bindings tool from the core's registry. The tool links the core, so it is rebuilt, and the
# files rewritten, whenever a command declaration or a wire type changes; it leaves a file with
# unchanged bytes untouched, so the page is only rebuilt when its bindings really changed.
set(ZUNO_WEB_GENERATED ${ZUNO_WEB_ROOT}/ipc/generated)
set(ZUNO_WEB_BINDINGS ${ZUNO_WEB_GENERATED}/wire-types.ts ${ZUNO_WEB_GENERATED}/command-bindings.ts
  ${ZUNO_WEB_GENERATED}/events.ts CACHE INTERNAL "")
add_custom_command(OUTPUT ${ZUNO_WEB_BINDINGS}
  COMMAND zuno-bindings ${ZUNO_WEB_GENERATED}
  DEPENDS zuno-bindings
  COMMENT "Writing the page's bindings"
  VERBATIM)
add_custom_target(zuno_web_bindings ALL DEPENDS ${ZUNO_WEB_BINDINGS})

# The source folders of the package, and its top-level inputs. Each folder is globbed even
# while it does not exist, so one made later is seen by the build's own check of the globs.
set(zuno_web_source_folders app ipc ui i18n shortcuts player visualizer library home genres years folders albums artists collections theming settings
  search liked history queue now-playing lyrics palette compact)
set(zuno_web_top_inputs index.html styles.css vite.config.ts tsconfig.json package.json
  package-lock.json)

set(zuno_web_inputs)
foreach(folder ${zuno_web_source_folders})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ZUNO_WEB_ROOT}/${folder}/*)
  list(APPEND zuno_web_inputs ${found})
endforeach()
# The generated folder stands in the list through the tool's outputs, not through the glob.
list(FILTER zuno_web_inputs EXCLUDE REGEX "/ipc/generated/")
list(APPEND zuno_web_inputs ${ZUNO_WEB_BINDINGS})
foreach(file ${zuno_web_top_inputs})
  list(APPEND zuno_web_inputs ${ZUNO_WEB_ROOT}/${file})
endforeach()

# The maker's contact address reaches the page through the build's environment; a change of it
# rebuilds the page (the file below changes with it).
set(zuno_web_contact_file ${CMAKE_BINARY_DIR}/web/contact-address.txt)
file(CONFIGURE OUTPUT ${zuno_web_contact_file} CONTENT "${ZUNO_CONTACT_ADDRESS}\n")
list(APPEND zuno_web_inputs ${zuno_web_contact_file} ${ZUNO_WEB_ROOT}/build-defines.js)

# The licence list: the native libraries the build found (written once the tree is configured),
# their licence table, and the plugin that makes the list from both and the page's module graph.
include(ZunoNativeLibraries)
list(APPEND zuno_web_inputs ${ZUNO_NATIVE_LIBRARIES_FILE} ${ZUNO_WEB_ROOT}/native-licenses.json
  ${ZUNO_WEB_ROOT}/license-list-plugin.js ${ZUNO_WEB_ROOT}/license-list-module.d.ts)

add_custom_command(OUTPUT ${ZUNO_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env ZUNO_CONTACT_ADDRESS=${ZUNO_CONTACT_ADDRESS}
    ZUNO_NATIVE_LIBRARIES=${ZUNO_NATIVE_LIBRARIES_FILE} ${ZUNO_NPM} run --silent build -- --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E touch ${ZUNO_WEB_STAMP}
  BYPRODUCTS ${ZUNO_WEB_DIST}/index.html
  WORKING_DIRECTORY ${ZUNO_WEB_ROOT}
  DEPENDS ${zuno_web_inputs}
  COMMENT "Building the web page (tsc, vite build)"
  VERBATIM)
add_custom_target(zuno_web_page DEPENDS ${ZUNO_WEB_STAMP})
add_dependencies(zuno_web_page zuno_web_bindings)
