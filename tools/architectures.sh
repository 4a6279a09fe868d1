# Sourced by the set-up, run and test scripts: which of the two builds this machine can run.
#
# The x64 build runs wherever 64-bit Wine does. The x86 build needs a machine that executes 32-bit x86
# code, and some machines (virtual machines that offer only 64-bit user mode) cannot: there a 32-bit
# program gets "Exec format error", and neither Wine's 32-bit loader nor a WoW64 mode of it can start.
# ONLY_64BIT=1 treats any machine as one of those, so that path can be tried anywhere.
#
# probe_architectures sets, once per shell:
#   RUNS_X86          yes or no
#   X86_NOT_RUN_REASON  why not, as one sentence (empty when RUNS_X86=yes)

# Runs a 32-bit Linux program of a few instructions (exit(42) through int 0x80) and tells how it went.
_probe_32bit_code() {
  local program status
  program=$(mktemp)
  # ELF header, one program header and the code, for a static i386 program loaded at 0x08048000.
  printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000' >"$program"
  printf '\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000' >>"$program"
  printf '\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000' >>"$program"
  printf '\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010' >>"$program"
  printf '\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000' >>"$program"
  printf '\270\001\000\000\000\273\052\000\000\000\315\200' >>"$program"
  chmod +x "$program"
  local output
  output=$("$program" 2>&1)
  status=$?
  rm -f "$program"
  if [ "$status" -eq 42 ]; then return 0; fi
  output=${output##*: }
  echo "a 32-bit x86 program ends with exit code $status${output:+ ($output)}"
  return 1
}

probe_architectures() {
  [ -n "${RUNS_X86:-}" ] && return 0
  local failure
  if [ "${ONLY_64BIT:-0}" = 1 ]; then
    RUNS_X86=no
    X86_NOT_RUN_REASON="this machine is treated as one that cannot execute 32-bit x86 code (ONLY_64BIT=1)"
  elif failure=$(_probe_32bit_code); then
    RUNS_X86=yes
    X86_NOT_RUN_REASON=""
  else
    RUNS_X86=no
    X86_NOT_RUN_REASON="this machine cannot execute 32-bit x86 code: $failure"
  fi
  export RUNS_X86 X86_NOT_RUN_REASON
}

# The builds a command is to run: "--arch x86|x64" as its first two arguments chooses one; without it,
# DEFAULT says which: "each" (every build this machine runs, x86 first) or "preferred" (x86 where it runs,
# else x64). Sets the array `architectures` and `architecture_arguments`, the number of arguments taken.
# Returns 2, printing USAGE, for a wrong --arch, and 1, saying why, for x86 on a machine that cannot run it.
#
#   select_architectures DEFAULT USAGE "$@" || exit $?
select_architectures() {
  local default=$1 usage=$2
  shift 2
  probe_architectures
  architecture_arguments=0
  if [ "${1:-}" = --arch ]; then
    case "${2:-}" in
      x86 | x64) architectures=("$2"); architecture_arguments=2 ;;
      *) echo "$usage" >&2; return 2 ;;
    esac
    if [ "$2" = x86 ] && [ "$RUNS_X86" != yes ]; then
      echo "the x86 build cannot run here: $X86_NOT_RUN_REASON; --arch x64 runs the 64-bit one" >&2
      return 1
    fi
  elif [ "$default" = each ] && [ "$RUNS_X86" = yes ]; then
    architectures=(x86 x64)
  elif [ "$default" = preferred ] && [ "$RUNS_X86" = yes ]; then
    architectures=(x86)
  else
    architectures=(x64)
  fi
}

# The probe's answer for CMake, as configure arguments in architecture_settings.
architecture_cmake_settings() {
  probe_architectures
  if [ "$RUNS_X86" = yes ]; then
    architecture_settings=(-DHOST_RUNS_X86=ON)
  else
    architecture_settings=(-DHOST_RUNS_X86=OFF "-DX86_NOT_RUN_REASON=$X86_NOT_RUN_REASON")
  fi
}

# One line on what runs here, for the top of a script's output.
describe_architectures() {
  probe_architectures
  if [ "$RUNS_X86" = yes ]; then
    echo "architectures: x64 and x86 run on this machine"
  else
    echo "architectures: x64 runs on this machine; x86 is built but not run: $X86_NOT_RUN_REASON"
  fi
}
