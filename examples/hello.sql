-- hello.sql: the guests of the greeting hall and their visits.
-- Words such as SELECT, FROM and NULL stay grey inside this comment.
\echo Use "CREATE EXTENSION hello" to load this file. \quit

/* A block comment: 'quotes' and "names" here are only text. */
CREATE TABLE IF NOT EXISTS guests (
    id         SERIAL PRIMARY KEY,
    name       VARCHAR(64) NOT NULL UNIQUE,
    "greeting" TEXT DEFAULT 'Hello' CHECK (length("greeting") > 0),
    loud       BOOLEAN NOT NULL DEFAULT false,
    visits     INTEGER DEFAULT 0,
    joined     TIMESTAMP WITH TIME ZONE DEFAULT now(),
    seen       time without time zone
);

INSERT INTO guests (name, "greeting", loud)
VALUES ('Ann', 'Hello', false),
       ('Bob', 'Hi, it''s me; select and from are text here', true),
       ('Eve', E'Tab\there', false)
ON CONFLICT (name) DO NOTHING;

-- The busiest guests first; `order` would be a quoted name in some dialects.
SELECT g.name,
       coalesce(g.visits, 0) * 1.5e0 AS weight,
       count(*) OVER (PARTITION BY g.loud) AS peers
FROM guests AS g
WHERE g.joined > current_date - INTERVAL '30 days'
  AND g.name LIKE $1
ORDER BY weight DESC, g.name ASC
LIMIT 10 OFFSET :page;

CREATE FUNCTION greet(who TEXT) RETURNS TEXT AS $$
    SELECT 'Hello, ' || who || '!';  -- a body in dollar quotes is code
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

CREATE OR REPLACE FUNCTION loud_guests() RETURNS SETOF guests AS $body$
BEGIN
    RETURN QUERY SELECT * FROM guests WHERE loud AND visits::int > 0;
END
$body$ LANGUAGE plpgsql STABLE;

UPDATE guests SET visits = visits + 1 WHERE id = ? RETURNING id, visits;
DELETE FROM guests WHERE name IS NULL;
