# Script-driven checks of the chess core, run by ctest beside the gtest binary.

# The perft tool's command line, which other checks rely on: the node count
# closes standard output, castling is read in the variant's notation, and an
# illegal move is refused with a non-zero exit.
set(ORVANE_PERFT $<TARGET_FILE:orvane-perft>)
add_test(NAME chess.perft_tool.startpos COMMAND ${ORVANE_PERFT} 4 startpos)
set_tests_properties(chess.perft_tool.startpos PROPERTIES PASS_REGULAR_EXPRESSION "Nodes searched: 197281\n")
add_test(NAME chess.perft_tool.capablanca COMMAND ${ORVANE_PERFT} --variant capablanca 3 startpos)
set_tests_properties(chess.perft_tool.capablanca PROPERTIES PASS_REGULAR_EXPRESSION "Nodes searched: 25228\n")
add_test(NAME chess.perft_tool.castling_moves
         COMMAND ${ORVANE_PERFT} --moves "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1" 2 startpos)
set_tests_properties(chess.perft_tool.castling_moves PROPERTIES PASS_REGULAR_EXPRESSION "Nodes searched: 1050\n")
add_test(NAME chess.perft_tool.divide
         COMMAND ${ORVANE_PERFT} --variant gothic --divide 1 "r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1")
set_tests_properties(chess.perft_tool.divide PROPERTIES
  PASS_REGULAR_EXPRESSION "f1i1: 1\nf1c1: 1\n.*Nodes searched: 28\n")
add_test(NAME chess.perft_tool.illegal_move COMMAND ${ORVANE_PERFT} --moves "e2e4 e7e4" 1 startpos)
set_tests_properties(chess.perft_tool.illegal_move PROPERTIES WILL_FAIL TRUE)
# Scripts ask the tool for the start positions instead of keeping copies.
add_test(NAME chess.perft_tool.start_fen COMMAND ${ORVANE_PERFT} --start-fen chess960)
set_tests_properties(chess.perft_tool.start_fen PROPERTIES
  PASS_REGULAR_EXPRESSION "^rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n$")
add_test(NAME chess.perft_tool.start_fen_unknown COMMAND ${ORVANE_PERFT} --start-fen shogi)
set_tests_properties(chess.perft_tool.start_fen_unknown PROPERTIES WILL_FAIL TRUE)
# Variant names and batch requests: status 2 or an error line, one answer per request.
add_test(NAME chess.perft_tool.arguments
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/perft_args.py --perft ${ORVANE_PERFT})
get_property(ORVANE_PERFT_TOOL_TESTS DIRECTORY PROPERTY TESTS)
list(FILTER ORVANE_PERFT_TOOL_TESTS INCLUDE REGEX "^chess\\.perft_tool\\.")
set_tests_properties(${ORVANE_PERFT_TOOL_TESTS} PROPERTIES LABELS tool)

# Differential test against fairy-stockfish: legal-move sets of random walks
# in all five variants, perft 2 on a sample. In the sanitizer build every
# question to orvane-perft runs several times slower and the generator is
# already covered there by the gtest perft and invariant tests, so that build
# compares a smaller sample, enough to run the tool's own code under the
# sanitizers on real games.
if(ORVANE_SANITIZE)
  set(ORVANE_REFEREE_POSITIONS 80)
else()
  set(ORVANE_REFEREE_POSITIONS 500)
endif()
add_test(NAME chess.referee_diff
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/referee_diff.py
                 --perft ${ORVANE_PERFT}
                 --starts ${CMAKE_SOURCE_DIR}/tests/data/perft.txt
                 --positions ${ORVANE_REFEREE_POSITIONS})
set_tests_properties(chess.referee_diff PROPERTIES TIMEOUT 900 LABELS referee)
