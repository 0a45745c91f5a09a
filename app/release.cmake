# Assembles the release folder: what a user copies to a Windows machine and nothing else.
# Run by the "release" target: cmake -DEXE=... -DAPP_DIR=... -DOUT=... -P release.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/sound" "${OUT}/inf" "${OUT}/resources")
file(COPY "${EXE}" DESTINATION "${OUT}")
file(COPY "${APP_DIR}/sound/karta.wav" DESTINATION "${OUT}/sound")
file(COPY "${APP_DIR}/inf/hkz_card.inf" DESTINATION "${OUT}/inf")
# The toolkit's sprite sheet files, as the build placed them beside the program.
if(IS_DIRECTORY "${APP_DIR}/resources")
    file(COPY "${APP_DIR}/resources/" DESTINATION "${OUT}/resources")
endif()
