// The answer of an engine object of the package to a position and a go line.
export function bestmove(engine, position, moves, go) {
  return new Promise((resolve) => {
    const listener = (line) => {
      if (!line.startsWith('bestmove ')) return;
      engine.off('line', listener);
      resolve(line.split(' ')[1]);
    };
    engine.on('line', listener);
    engine.send(`position ${position}${moves.length ? ' moves ' + moves.join(' ') : ''}`);
    engine.send(go);
  });
}
