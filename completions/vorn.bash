# bash completion for vorn: its options where options may stand, and .dbf, .ntx and .ndx files in any case.
_vorn() {
  local cur=${COMP_WORDS[COMP_CWORD]} i
  # Options stand before the first file name and before "--", as vorn reads them.
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --) break ;;
      /* | -*) ;;
      *) break ;;
    esac
  done
  if ((i == COMP_CWORD)) && [[ $cur == [/-]* && $cur != */*/* ]]; then
    local options="/p /a /id /d /do /sdf /dlm /cp:437 /cp:850 /cp:852 /cp:857 /cp:865 /cp:866 /cp:1250
      /cp:1251 /cp:1252 /cp:1253 /cp:1254 /cp:1255 /cp:1256 /cp:1257 /cp:1258 /cp:utf8 /x /csv /json /del /? /h --help --version --"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    ((${#COMPREPLY[@]})) && return
  fi
  local name
  COMPREPLY=()
  while IFS= read -r name; do
    if [[ -d $name ]]; then
      COMPREPLY+=("$name")
    else
      case ${name,,} in *.dbf | *.ntx | *.ndx) COMPREPLY+=("$name") ;; esac
    fi
  done < <(compgen -f -- "$cur")
}
complete -o filenames -F _vorn vorn
