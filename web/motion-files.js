// The motion files the engine makes as the report's --poses, --dxf, --gltf and --svg-motion
// make them: the name each is saved under and its type, by the name of the request's
// `files` member. Both the report panel and the workbench offer them.
'use strict';

window.walschaertsMotionFiles = Object.freeze({
  poses_csv: ['poses.csv', 'text/csv'],
  poses_json: ['poses.json', 'application/json'],
  dxf: ['gear.dxf', 'image/vnd.dxf'],
  gltf: ['gear.gltf', 'model/gltf+json'],
  svg_motion: ['motion.svg', 'image/svg+xml'],
});
