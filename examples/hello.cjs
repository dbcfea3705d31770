// hello.cjs: the greeter as a CommonJS module, for require().
// The words require, module and exports are only text in this comment.
'use strict';

const { EventEmitter } = require('events');
const util = require("util");

const RETRIES = 3;
const $1 = RETRIES, path$2 = `${$1} tries`; // no number inside a name with $
const pattern = new RegExp('^[A-Z]', 'u'); // the slashes live in a string here

class Hall extends EventEmitter {
  constructor() {
    super();
    this.guests = [];
  }

  admit(name) {
    if (!pattern.test(name)) {
      throw new TypeError(util.format('not a name: "%s"', name));
    }
    this.guests.push(name);
    this.emit('admitted', name, this.guests.length);
  }
}

module.exports = { Hall, RETRIES };
module.exports.default = Hall;
