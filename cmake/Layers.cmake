# The layers of the program, lowest first. A folder may include headers of its own layer and of
# every layer below it, never of a layer above; a lower layer that must reach up asks through the
# hook table the higher layer installs at start-up. Folders named together form one layer.
# The same table is written out in docs/decisions/build.md ("Layers").
set(RZQQV_LAYERS
  "platform quelmarr"
  framework
  database
  media
  gamekit
  info
  honours
  events
  race
  breeding
  season
  raceday
  magazine
  editors
  customrace
  versus
  game
  app
)

# A layer folder may be cut into sub-layers of its own, lowest first, each a sub-folder with its own
# library, rzqqv_<folder>_<sub-layer>, on the library of the sub-layer below it; the folder's own
# library rzqqv_<folder> is then all of them. Inside the folder the same rule holds: a sub-layer
# includes its own sub-folder and those below it, never one above.
set(RZQQV_SUBLAYERS_database storage entities queries rules)
