QUARLO LOCK 1
user=root
host=vm
pid=25726
boot=3881bac3-b3bb-4099-9694-41c1f7927ef3
start=108200
since=1798826168
