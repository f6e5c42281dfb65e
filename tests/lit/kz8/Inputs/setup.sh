# setup.sh BIN DIR: kz8 from BIN with the stand-in passes under their names.
set -e
bin=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/bin" "$dir/tmp" "$dir/src"
cp "$bin/kz8" "$dir/bin/kz8"
for pass in cp8 cg8 co8 ca8; do
  cp "$bin/kzpassstub" "$dir/bin/$pass"
done
cp "$(dirname "$0")/basic.kzf" "$dir/bin/kz8.kzf"
