#!/usr/bin/env bash
# Puts the files of database/ into their sub-layers and rewrites every path to them.
#   scripts/database_sublayers.sh move    git mv of every file into its sub-layer folder
#   scripts/database_sublayers.sh paths   rewrites "database/x.h" and database/x.cpp to
#                                         database/<sub-layer>/x.* in every tracked file
# Both steps may run again: a file already in its folder is left alone, and a path already
# rewritten no longer matches. After a merge that brought back a flat path, run `paths` again.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first; a sub-layer includes its own folder and the ones before it (cmake/Layers.cmake).
storage="record_bytes table_hooks table_module static_objects fatal save_block kana_code
  display_names search_conditions stable_reservation_slots user_faces versus_state game_state
  calendar race_slot_code chronicle racehorse_ids name_text"
entities="ability ability_fields racehorse racehorse_fields broodmare stallion young_horse trainer
  jockey ranch ranch_person owner owner_params player_params other_persons person_fields
  race_master racecourse race_entry race_result race_calendar pedigree_registry pedigree_profile
  sire_line game_records hall_of_honour owner_templates horse_names name_dictionary name_usage
  name_generator season_services horse_extra_slots horse_extra_slot_fields"
queries="find_queries"
rules="race_eligibility carried_weight owner_evaluation big_races last_week_races chronicle_census
  chronicle_sources database_files sire_line_shares racehorse_rules race_plan"

case "${1:-}" in
  move)
    for sub in storage entities queries rules; do
      mkdir -p "database/$sub"
      for name in ${!sub}; do
        for ext in h cpp; do
          if [ -f "database/$name.$ext" ]; then git mv "database/$name.$ext" "database/$sub/$name.$ext"; fi
        done
      done
    done
    ;;
  paths)
    expr=""
    for sub in storage entities queries rules; do
      for name in ${!sub}; do
        expr="$expr;s#database/$name\\.\\(h\\|cpp\\)\\b#database/$sub/$name.\\1#g"
      done
    done
    # README.md is left to its own editors; everything else tracked that names a path is rewritten.
    git ls-files -z | grep -zv '^README\.md$' | xargs -0 grep -lZ 'database/[a-z_]*\.\(h\|cpp\)' |
      xargs -0 -r sed -i "${expr#;}"
    ;;
  *)
    echo "usage: $0 move|paths" >&2
    exit 2
    ;;
esac
