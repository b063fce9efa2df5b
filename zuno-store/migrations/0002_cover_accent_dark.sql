-- Covers get a second accent colour, readable on dark surfaces.
ALTER TABLE covers ADD COLUMN accent_dark TEXT;
