'use strict';
// Oracle syntax check of the module's statements, for the test suite.
// Input (stdin): a JSON array of {"name": ..., "sql": ...}. Output: one line
// "name:line:column: message" for each statement the PL/SQL grammar refuses,
// then "checked N statements, M refused". Exit status 1 when any is refused.
const path = require('path');
const { antlr4tsSQL, SQLDialect, BailErrorStrategy, DefaultErrorStrategy } =
  require(path.join(__dirname, 'node_modules', 'antlr4ts-sql'));
const { PredictionMode } = require(path.join(__dirname, 'node_modules', 'antlr4ts', 'atn'));

const statements = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const grammar = new antlr4tsSQL(SQLDialect.PLSQL);

function errorsOf(sql) {
  // The fast prediction mode first; the full one only when it gives up.
  try {
    const parser = grammar.getParser(grammar.getTokens(sql, []), []);
    parser.interpreter.setPredictionMode(PredictionMode.SLL);
    parser.errorHandler = new BailErrorStrategy();
    grammar.getParseTree(parser);
    return [];
  } catch (e) {
    const errors = [];
    const listener = {
      syntaxError(recognizer, symbol, line, column, message) {
        const text = (sql.split('\n')[line - 1] || '').substr(column, 30).trim();
        errors.push(`${line}:${column + 1}: ${message.replace(/ expecting .*/s, '').replace(/'<\d+>'/g, 'token')} at "${text}"`);
      },
    };
    const parser = grammar.getParser(grammar.getTokens(sql, [listener]), [listener]);
    parser.errorHandler = new DefaultErrorStrategy();
    grammar.getParseTree(parser);
    return errors;
  }
}

let refused = 0;
for (const s of statements) {
  const errors = errorsOf(s.sql);
  if (errors.length) {
    ++refused;
    console.log(`${s.name}:${errors[0]}`);
  }
}
console.log(`checked ${statements.length} statements, ${refused} refused`);
process.exit(refused ? 1 : 0);
