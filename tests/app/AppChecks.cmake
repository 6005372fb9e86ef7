# Runs the game binary and checks exit codes and output. -DCASE=<name> picks the check.

function(run out_code out_stdout out_stderr)
  execute_process(COMMAND ${QUARRY} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE so ERROR_VARIABLE se TIMEOUT 120)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_stdout} "${so}" PARENT_SCOPE)
  set(${out_stderr} "${se}" PARENT_SCOPE)
endfunction()

function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "expected: ${what}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}/${CASE}")
file(MAKE_DIRECTORY "${WORK}/${CASE}")
set(data "${WORK}/${CASE}/data")

if(CASE STREQUAL "bad_arguments")
  # Each is refused before the run starts: exit 2 at once, one short line on standard error.
  set(fifo "${WORK}/${CASE}/fifo")
  execute_process(COMMAND mkfifo "${fifo}")
  foreach(args "--bogus" "--frames;abc" "--frames;-3" "--frames;0" "--frames;99999999999999999999"
               "--frames;1e30" "--level;13" "--rifle;2" "--replay;${WORK}/none.rec" "--replay;${fifo}"
               "--campaign" "--autoplay;--campaign;--level;3" "--data-dir;"
               "--headless;--record;${WORK}/no-such-folder/run.rec" "--headless;--record;${fifo}"
               "--headless;--record;${WORK}" "--headless;--screenshot;${WORK}/no-such-folder/shot.png"
               "--headless;--screenshot;${fifo}" "--range;--level;3")
    run(code so se ${args})
    expect("exit 2 for '${args}', got ${code}: ${se}" code EQUAL 2)
    string(REGEX MATCHALL "\n" lines "${se}")
    list(LENGTH lines n)
    expect("one line on standard error for '${args}', got: ${se}" n EQUAL 1)
    string(LENGTH "${se}" length)
    expect("a short line for '${args}', got: ${se}" length LESS 200)
    expect("no run before the refusal for '${args}': ${so}" NOT so MATCHES "digest")
  endforeach()
  run(code so se --help)
  expect("--help exits 0" code EQUAL 0)
  expect("--help lists --headless" so MATCHES "--headless")

elseif(CASE STREQUAL "data_folder")
  # Data folders the game cannot look at, given directly or reached through HOME or
  # XDG_DATA_HOME (with no options at all, too): one line and exit 2, never an abort.
  set(here "${WORK}/${CASE}")
  file(CREATE_LINK loop-b "${here}/loop-a" SYMBOLIC)
  file(CREATE_LINK loop-a "${here}/loop-b" SYMBOLIC)
  string(REPEAT "n" 300 long)
  set(envs "HOME=${here}/${long}" "HOME=${here}/loop-a")
  foreach(env ${envs})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME ${env} ${QUARRY}
                    RESULT_VARIABLE code OUTPUT_VARIABLE so ERROR_VARIABLE se TIMEOUT 60)
    expect("exit 2 with ${env} and no options, got ${code}: ${se}" code EQUAL 2)
    expect("one line naming the data folder with ${env}: ${se}" se MATCHES "^quarry: cannot use the data folder [^\n]*\n$")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${here}/loop-a ${QUARRY} --headless --frames 1
                  RESULT_VARIABLE code OUTPUT_VARIABLE so ERROR_VARIABLE se TIMEOUT 60)
  expect("exit 2 through XDG_DATA_HOME, got ${code}: ${se}" code EQUAL 2)
  execute_process(COMMAND ${QUARRY} --headless --frames 1 --data-dir ""
                  RESULT_VARIABLE code OUTPUT_VARIABLE so ERROR_VARIABLE se TIMEOUT 60)
  expect("an empty --data-dir is refused, not taken as the default folder, got ${code}: ${se}" code EQUAL 2)
  expect("it says so: ${se}" se MATCHES "--data-dir: an empty name is no folder")
  run(code so se --headless --frames 1 --data-dir "${here}/loop-a/quarry")
  expect("exit 2 through --data-dir, got ${code}: ${se}" code EQUAL 2)
  expect("one line: ${se}" se MATCHES "^quarry: cannot use the data folder [^\n]*\n$")

elseif(CASE STREQUAL "second_copy")
  # Another copy of the game holds the data folder: this one refuses it and changes nothing.
  file(MAKE_DIRECTORY "${data}")
  file(LOCK "${data}/quarry.lock" GUARD PROCESS RESULT_VARIABLE locked)
  expect("the test holds the folder: ${locked}" locked EQUAL 0)
  run(code so se --headless --frames 1 --data-dir ${data})
  expect("the second copy exits 2, got ${code}: ${se}" code EQUAL 2)
  expect("it says why: ${se}" se MATCHES "^quarry: another copy of the game is using [^\n]*\n$")
  expect("the store was not touched" NOT EXISTS "${data}/prefs.sqlite3")
  file(LOCK "${data}/quarry.lock" RELEASE)
  run(code so se --headless --frames 1 --data-dir ${data})
  expect("free again once released, got ${code}: ${se}" code EQUAL 0)

elseif(CASE STREQUAL "headless_boot")
  run(code so se --headless --frames 60 --data-dir ${data} --print-prefs)
  expect("exit 0, got ${code}: ${se}" code EQUAL 0)
  expect("the run says what it did: ${so}" so MATCHES "ran 60 headless frames")
  expect("the store was created" EXISTS "${data}/prefs.sqlite3")

elseif(CASE STREQUAL "hunt_outcome")
  run(code so se --headless --autoplay --level 3 --rifle 2 --frames 240 --data-dir ${data} --print-prefs)
  expect("a hunt run exits 0: ${se}" code EQUAL 0)
  expect("one outcome line: ${so}" so MATCHES "outcome: (level-complete|game-over|frames-exhausted) level=3 rifle=2 frames=[0-9]+ coins=[0-9]+ score=[0-9]+ unlocked=[0-9]+ countdown=[0-9]+\\.[0-9] left=[0-9]+\\.[0-9]")
  expect("the keys the menu would store: ${so}" so MATCHES "\nSniper=2\n")
  expect("the keys the menu would store: ${so}" so MATCHES "StartDeerlevel=3")
  # Standard output carries what a caller parses; the engine log goes to its file, and to
  # standard error only its warnings and errors, or everything with --verbose.
  expect("no log lines on standard output: ${so}" NOT so MATCHES "GAME MANAGER DEER")
  expect("none on standard error either: ${se}" NOT se MATCHES "GAME MANAGER DEER")
  file(READ "${data}/quarry.log" log)
  expect("the log file has them: ${log}" log MATCHES "GAME MANAGER DEER : 2\n")
  run(code so se --headless --autoplay --level 3 --rifle 2 --frames 60 --data-dir ${data} --verbose)
  expect("--verbose shows the whole log on standard error: ${se}" se MATCHES "GAME MANAGER DEER : 2\n")
  expect("and still nothing on standard output: ${so}" NOT so MATCHES "GAME MANAGER DEER")

elseif(CASE STREQUAL "hunt_cleared")
  # A whole hunt to its end, kill shot and carcass included (a couple of seconds even in the
  # sanitizer build, which is where it matters most).
  run(code so se --headless --autoplay --level 1 --data-dir ${data} --print-prefs)
  expect("a cleared hunt exits 0: ${se}" code EQUAL 0)
  expect("level 1 is cleared: ${so}" so MATCHES "outcome: level-complete level=1 rifle=1 ")
  expect("the clear is paid and the next level opened: ${so}" so MATCHES "\nCoins=500\n.*DeerLevelCompleted=2\n|DeerLevelCompleted=2\n.*\nCoins=500\n")

elseif(CASE STREQUAL "menu_first_start")
  run(code so se --headless --frames 30 --data-dir ${data} --print-prefs)
  expect("exit 0: ${se}" code EQUAL 0)
  expect("boots into the menu: ${so}" so MATCHES "in scene \"MainMenu\"")
  expect("music on: ${so}" so MATCHES "\nMusic=On\n")
  expect("rifle 1: ${so}" so MATCHES "\nSniper=1\n")

elseif(CASE STREQUAL "replay")
  set(rec "${WORK}/${CASE}/run.rec")
  run(code first se --headless --autoplay --frames 400 --seed 11 --record ${rec} --data-dir ${data})
  expect("recording run exits 0: ${se}" code EQUAL 0)
  run(code second se --headless --replay ${rec} --data-dir ${data})
  expect("replay exits 0: ${se}" code EQUAL 0)
  string(REGEX MATCH "digest: [0-9a-f]+" d1 "${first}")
  string(REGEX MATCH "digest: [0-9a-f]+" d2 "${second}")
  expect("a digest is printed" d1 MATCHES "digest")
  expect("the replay ends in the recorded state (${d1} vs ${d2})" d1 STREQUAL d2)
  run(code third se --headless --autoplay --frames 400 --seed 11 --data-dir ${data})
  string(REGEX MATCH "digest: [0-9a-f]+" d3 "${third}")
  expect("the same seed gives the same run" d1 STREQUAL d3)

elseif(CASE STREQUAL "campaign")
  # The whole game from the menu, recorded; then the recording replayed without the bot.
  set(rec "${WORK}/${CASE}/campaign.rec")
  run(code so se --headless --autoplay --campaign --seed 3 --record ${rec} --data-dir ${data} --print-prefs)
  expect("the campaign exits 0, got ${code}: ${se}" code EQUAL 0)
  string(REGEX MATCH "outcome: [^\n]*" line "${so}")
  expect("the campaign is won on level 12 with rifle 4: ${line}" line MATCHES
         "^outcome: campaign-complete level=12 rifle=4 frames=[0-9]+ coins=[0-9]+ score=[0-9]+ unlocked=12 countdown=[0-9]+\\.[0-9] left=[0-9]+\\.[0-9]$")
  expect("every level unlocked" so MATCHES "\nDeerLevelCompleted=12\n")
  foreach(r 2 3 4)
    expect("rifle ${r} bought" so MATCHES "\n${r}=Unlocked\n")
  endforeach()
  # Coins: 500 for every level cleared (the bot logs each but the last, which the outcome
  # line shows, in the engine log) less what the rifles and upgrades cost.
  file(READ "${data}/quarry.log" log)
  string(REGEX MATCHALL "campaign: level [0-9]+ cleared" clears "${log}")
  list(LENGTH clears cleared)
  math(EXPR cleared "${cleared} + 1")
  set(spent 8500)  # rifles 2, 3 and 4: 1000 + 2500 + 5000
  set(upgrades 0)
  foreach(kind "Scope;200" "Muzzle;300" "bodycolor;400")
    list(GET kind 0 family)
    list(GET kind 1 price)
    string(REGEX MATCHALL "\n${family}[0-9]?=[0-9]+" levels "${so}")
    foreach(entry ${levels})
      string(REGEX REPLACE ".*=" "" level "${entry}")
      math(EXPR spent "${spent} + ${level} * ${price}")
      math(EXPR upgrades "${upgrades} + ${level}")
    endforeach()
  endforeach()
  expect("at least one upgrade bought" upgrades GREATER 0)
  string(REGEX MATCH "\nCoins=([0-9]+)\n" ignored "${so}")
  set(coins "${CMAKE_MATCH_1}")
  math(EXPR expected "${cleared} * 500 - ${spent}")
  expect("Coins=${coins} is 500 x ${cleared} levels cleared less ${spent} spent (${expected})" coins EQUAL ${expected})
  expect("the outcome line shows the same balance" line MATCHES " coins=${coins} ")

  run(code again se --headless --replay ${rec} --data-dir ${WORK}/${CASE}/replayed)
  expect("the replay exits 0: ${se}" code EQUAL 0)
  string(REGEX MATCH "outcome: [^\n]*" replayed "${again}")
  expect("the replay ends the same way:\n  ${line}\n  ${replayed}" line STREQUAL replayed)
  string(REGEX MATCH "digest: [0-9a-f]+" d1 "${so}")
  string(REGEX MATCH "digest: [0-9a-f]+" d2 "${again}")
  expect("the replay ends in the recorded state (${d1} vs ${d2})" d1 STREQUAL d2)

elseif(CASE STREQUAL "range")
  # The bot runs the training course, recorded; the same seed and the replay end alike.
  set(rec "${WORK}/${CASE}/range.rec")
  run(code so se --headless --autoplay --range --seed 5 --record ${rec} --data-dir ${data} --print-prefs)
  expect("the range run exits 0, got ${code}: ${se}" code EQUAL 0)
  string(REGEX MATCH "outcome: [^\n]*" line "${so}")
  expect("the course is completed: ${line}" line MATCHES
         "^outcome: range-complete frames=[0-9]+ hp=[0-9]+ shots=[1-9][0-9]* hits=[1-9][0-9]* grenades=[1-9][0-9]* props=[1-9][0-9]* weapons=13$")
  # The bot's lines go to the engine log in the data folder.
  file(READ "${data}/quarry.log" log)
  foreach(drill "walks" "runs" "crouches under the beam" "jumps" "pushes a crate" "climbs the ladder up"
                "climbs the ladder down" "drops from the platform and takes fall damage"
                "switches weapons by number key" "stabs a crate open" "switches weapons by wheel" "shoots targets"
                "reloads" "throws a grenade that bursts a barrel" "uses every weapon")
    string(REGEX MATCHALL "\nbot: ${drill}\n" seen "\n${log}")
    list(LENGTH seen n)
    expect("the bot logs '${drill}' once, got ${n}" n EQUAL 1)
  endforeach()
  # One line per weapon: every one that shoots fired and hit, the knife and the disc cutter hit.
  string(REGEX MATCHALL "\nrange: weapon [^\n]*" weapons "\n${log}")
  list(LENGTH weapons n)
  expect("thirteen weapon lines, got ${n}" n EQUAL 13)
  foreach(class GenericShooter AutoShooter SniperShooter ShotgunShooter RevolverShooter LMGshooter akimboShooter
                GrenadierShooter RocketLauncher CoilgunShooter FlameThrower)
    expect("${class} fired, hit and reloaded: ${weapons}" log MATCHES
           "\nrange: weapon ${class} shots=[1-9][0-9]* hits=[1-9][0-9]* reloads=[1-9][0-9]*\n")
  endforeach()
  foreach(class knifeWeapon Disccutter)
    expect("${class} struck: ${weapons}" log MATCHES "\nrange: weapon ${class} shots=0 hits=[1-9][0-9]* reloads=0\n")
  endforeach()
  expect("the range pays no coins: ${so}" NOT so MATCHES "\nCoins=[1-9]")
  expect("the range unlocks no level: ${so}" NOT so MATCHES "\nDeerLevelCompleted=")
  run(code again se --headless --replay ${rec} --data-dir ${WORK}/${CASE}/replayed)
  expect("the replay exits 0: ${se}" code EQUAL 0)
  string(REGEX MATCH "outcome: [^\n]*" replayed "${again}")
  expect("the replay ends the same way:\n  ${line}\n  ${replayed}" line STREQUAL replayed)
  string(REGEX MATCH "digest: [0-9a-f]+" d1 "${so}")
  string(REGEX MATCH "digest: [0-9a-f]+" d2 "${again}")
  expect("the replay ends in the recorded state (${d1} vs ${d2})" d1 STREQUAL d2)
  run(code third se --headless --autoplay --range --seed 5 --data-dir ${WORK}/${CASE}/again)
  string(REGEX MATCH "digest: [0-9a-f]+" d3 "${third}")
  expect("the same seed gives the same run (${d1} vs ${d3})" d1 STREQUAL d3)

elseif(CASE STREQUAL "bad_recording")
  set(rec "${WORK}/${CASE}/bad.rec")
  file(WRITE "${rec}" "QRIN this is not a recording")
  run(code so se --headless --replay ${rec} --data-dir ${data})
  expect("a damaged recording exits 2, got ${code}" code EQUAL 2)
  expect("the message names the file: ${se}" se MATCHES "cannot replay")

else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
