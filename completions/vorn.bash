# bash completion for vorn: its options where options may stand (as /x or as -x), and the tables and
# indexes vorn reads (.dbf, .ntx, .ndx, .idx) and directories, their names matched in any case.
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
      /cp:1251 /cp:1252 /cp:1253 /cp:1254 /cp:1255 /cp:1256 /cp:1257 /cp:1258 /cp:utf8 /cp:latin1 /x /csv /json
      /sqlite /pg /insert /table: /drop /append /blanknull /fields: /recs: /first: /last: /recno /where: /check /del /? /h"
    # Typed with "-", the same options with "-".
    [[ $cur == -* ]] && options=${options//\//-}
    mapfile -t COMPREPLY < <(compgen -W "$options --help --version --" -- "$cur")
    ((${#COMPREPLY[@]})) && return
  fi
  local name restore
  COMPREPLY=()
  restore=$(shopt -p nocaseglob)
  shopt -s nocaseglob
  while IFS= read -r name; do
    if [[ -d $name ]]; then
      COMPREPLY+=("$name")
    else
      case ${name,,} in *.dbf | *.ntx | *.ndx | *.idx) COMPREPLY+=("$name") ;; esac
    fi
  done < <(compgen -G "${cur}*")
  eval "$restore"
}
complete -o filenames -F _vorn vorn
