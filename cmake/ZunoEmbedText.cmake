# zuno_embed_text(<target> <function> <file>): compiles the bytes of <file> into <target>,
# reachable as `std::string_view zuno::embedded::<function>()` (declare it where it is used).
set(ZUNO_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake)

function(zuno_embed_text target function file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DFUNCTION=${function}
            -P ${ZUNO_EMBED_TEXT_SCRIPT}
    DEPENDS ${file} ${ZUNO_EMBED_TEXT_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  # Byte tables: nothing to share with other units, and every one names its table kBytes.
  set_source_files_properties(${output} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${output})
endfunction()
