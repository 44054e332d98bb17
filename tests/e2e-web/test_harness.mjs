// What the browser tests share: their --name value options, a fresh work folder, running a
// program, and checks that print "ok" or "not ok" and are counted for the closing line.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// The options; exits with status 2 when one of required is missing. The work folder is
// emptied; file(name) is a path in it.
export function testOptions(required) {
  const options = {};
  for (let i = 2; i + 1 < process.argv.length; i += 2) {
    options[process.argv[i].slice(2)] = process.argv[i + 1];
  }
  for (const name of required) {
    if (!options[name]) {
      console.error(`missing --${name}`);
      process.exit(2);
    }
  }
  const work = path.resolve(options.work);
  fs.rmSync(work, {recursive: true, force: true});
  fs.mkdirSync(work, {recursive: true});
  return {options, work, file: (name) => path.join(work, name)};
}

export const run = (program, args) => execFileSync(program, args, {stdio: ['ignore', 'pipe', 'pipe']});

export const results = {passed: 0, failed: 0};

export function check(name, condition, detail = '') {
  if (condition) {
    ++results.passed;
    console.log(`ok - ${name}`);
  } else {
    ++results.failed;
    console.log(`not ok - ${name}${detail ? ': ' + detail : ''}`);
  }
}

// The closing line, "LABEL: N passed, M failed", and the exit status (1 on any failure).
export function finish(label) {
  console.log(`${label}: ${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed === 0 ? 0 : 1);
}
